// The http family: one request at a time per thread, answered as JSON text.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::http {

// The answer's JSON text, kept for this thread until its next call; null
// when `options` is malformed (logged).
const char* request(const QString& method, const QString& url, const QByteArray& body,
                    const QByteArray& options);
// Aborts every request being waited for; any thread.
int stopAll();

}  // namespace tavix::http

// Statements with bound parameters on the one connection, and their rows.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::sqlite {

// The rows of `sql` as a JSON array of objects keyed by column name, in a
// text kept until the next call; null on failure (logged). `params` is the
// JSON text of the parameters.
const char* queryRows(const QString& dbpath, const QString& sql, const QByteArray& params);
// Runs `sql` with its parameters; false on failure (logged).
bool execBound(const QString& dbpath, const QString& sql, const QByteArray& params);

}  // namespace tavix::sqlite

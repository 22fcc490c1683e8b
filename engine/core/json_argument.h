// JSON texts that scripts hand to the engine as options or parameters.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <optional>

namespace tavix::core {

// The parsed argument: absent (null or blank) gives an empty document; text
// that is not JSON gives nothing, with a log line that starts with `what`
// ("app.run: the options").
std::optional<QJsonDocument> jsonArgument(const QByteArray& json, const char* what);

}  // namespace tavix::core

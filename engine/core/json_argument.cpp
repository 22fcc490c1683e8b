#include "json_argument.h"

#include <QtGlobal>

namespace tavix::core {

std::optional<QJsonDocument> jsonArgument(const QByteArray& json, const char* what)
{
    if (json.trimmed().isEmpty())
        return QJsonDocument();
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("%s are not JSON: %s at %d", what, qUtf8Printable(error.errorString()),
                 error.offset);
        return std::nullopt;
    }
    return document;
}

}  // namespace tavix::core

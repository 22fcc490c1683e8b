#include "log_line.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vantor {

QByteArray jsonLogLine(const QDateTime& time, const QString& level, const QString& text)
{
    const QJsonObject line{
        {QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("level"), level},
        {QStringLiteral("text"), text},
    };
    // Compact JSON escapes line ends inside the text, so one record stays one line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact);
}

}  // namespace vantor

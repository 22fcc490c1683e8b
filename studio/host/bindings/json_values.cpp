#include "json_values.h"

#include <QJsonDocument>
#include <QJSValue>
#include <QJsonParseError>
#include <QtGlobal>

namespace vantor {

QVariant plainArgument(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<QJSValue>())
        return value;
    return value.value<QJSValue>().toVariant();
}

bool jsonArgument(const QVariant& argument, const char* call, QByteArray* json)
{
    const QVariant value = plainArgument(argument);
    json->clear();
    if (!value.isValid() || value.isNull())
        return true;
    const int type = value.userType();
    if (type != QMetaType::QVariantList && type != QMetaType::QVariantMap
        && type != QMetaType::QStringList && type != QMetaType::QVariantHash) {
        qWarning("%s: expected an array or an object, got %s", call, value.typeName());
        return false;
    }
    *json = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
    return true;
}

QVariant jsonAnswer(const char* json)
{
    if (!json)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("Engine answer is not JSON: %s", qUtf8Printable(error.errorString()));
        return {};
    }
    return document.toVariant();
}

}  // namespace vantor

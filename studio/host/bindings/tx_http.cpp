#include "tx_http.h"

#include <QJsonDocument>

#include "json_values.h"
#include "tavix.h"

namespace vantor {

namespace {

QVariantMap noAnswer(const QString& error)
{
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("headers"), QVariantMap()},
            {QStringLiteral("body"), QString()},
            {QStringLiteral("error"), error}};
}

bool hasHeader(const QVariantMap& headers, const QString& name)
{
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariantMap send(const char* method, const QString& url, const QVariant& bodyArgument,
                 const QVariant& optionsArgument)
{
    const QVariant body = plainArgument(bodyArgument);
    const QVariant options = plainArgument(optionsArgument);
    if (options.isValid() && !options.isNull() && options.type() != QVariant::Map)
        return noAnswer(QStringLiteral("options must be an object"));
    QVariantMap settings = options.toMap();
    const bool json = settings.take(QStringLiteral("json")).toBool();
    QVariantMap headers = settings.value(QStringLiteral("headers")).toMap();
    // An object or array body is sent as JSON; a text as it is (with `json`,
    // as JSON text the script made itself).
    QByteArray payload;
    bool jsonBody = json;
    if (body.type() == QVariant::Map || body.type() == QVariant::List) {
        payload = QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact);
        jsonBody = true;
    } else if (body.isValid() && !body.isNull()) {
        payload = body.toString().toUtf8();
    }
    if (jsonBody && !payload.isEmpty() && !hasHeader(headers, QStringLiteral("Content-Type")))
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    if (json && !hasHeader(headers, QStringLiteral("Accept")))
        headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json"));
    if (!headers.isEmpty())
        settings.insert(QStringLiteral("headers"), headers);
    QByteArray optionsJson;
    if (!jsonArgument(settings, "http", &optionsJson))
        return noAnswer(QStringLiteral("options must be an object"));
    QVariantMap answer = jsonAnswer(TX_http_request(method, url.toUtf8().constData(),
                                                    payload.constData(), optionsJson.constData()))
                             .toMap();
    if (answer.isEmpty())
        return noAnswer(
            QStringLiteral("options must be an object of headers, timeoutMs, saveTo and json"));
    if (json && answer.value(QStringLiteral("status")).toInt() != 0) {
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(
            answer.value(QStringLiteral("body")).toString().toUtf8(), &error);
        if (error.error == QJsonParseError::NoError)
            answer.insert(QStringLiteral("body"), parsed.toVariant());
        else
            qWarning("http: the answer from %s is not JSON: %s", qUtf8Printable(url),
                     qUtf8Printable(error.errorString()));
    }
    return answer;
}

}  // namespace

QVariantMap TX_http::get(QString url, QVariant options)
{
    return send("GET", url, QVariant(), options);
}

QVariantMap TX_http::post(QString url, QVariant body, QVariant options)
{
    return send("POST", url, body, options);
}

}  // namespace vantor

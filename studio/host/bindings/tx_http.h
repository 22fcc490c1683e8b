// The script object `http`: web requests that answer {status, headers, body}
// and never throw; a request without an answer has status 0 and an `error`.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vantor {

class TX_http : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // options: headers, timeoutMs, saveTo, json (send the body as JSON and
    // parse the answer's body).
    QVariantMap get(QString url, QVariant options = QVariant());
    QVariantMap post(QString url, QVariant body = QVariant(), QVariant options = QVariant());
};

}  // namespace vantor

// The script object `app`: starts programs and opens web addresses.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>

namespace vantor {

class TX_app : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue launchApp(QString appName);
    QJSValue openUrl(QString url);
};

}  // namespace vantor

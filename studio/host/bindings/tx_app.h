// The script object `app`: starts programs and opens web addresses.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vantor {

class TX_app : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue launchApp(QString appName);
    QJSValue openUrl(QString url);
    // Programs run and waited for, and processes (tx_app_programs.cpp).
    QVariantMap run(QString program, QVariant args = QVariant(), QVariant options = QVariant());
    bool isRunning(QString name);
    bool kill(int pid);
};

}  // namespace vantor

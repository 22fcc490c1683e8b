// The script object `device`: screen, power, brightness, volume and system names.
#pragma once

#include <QObject>
#include <QJSValue>

namespace vantor {

class TX_device : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue baseOS();
    QJSValue board();
    QJSValue BootLoader();
    QJSValue getBattery();
    QJSValue getBrightness();
    QJSValue getMusicMaxVolume();
    QJSValue height();
    QJSValue isCharging();
    QJSValue isScreenOn();
    QJSValue setBrightness(int num);
    QJSValue width();
};

}  // namespace vantor

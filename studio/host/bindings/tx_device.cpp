#include "tx_device.h"

#include "script_text.h"
#include "tavix.h"

namespace vantor {

using vantor::engineText;

QJSValue TX_device::baseOS()
{
    return engineText(TX_device_baseOS());
}
QJSValue TX_device::board()
{
    return engineText(TX_device_board());
}
QJSValue TX_device::BootLoader()
{
    return engineText(TX_device_BootLoader());
}
QJSValue TX_device::getBattery()
{
    return QJSValue(TX_device_getBattery());
}
QJSValue TX_device::getBrightness()
{
    return engineText(TX_device_getBrightness());
}
QJSValue TX_device::getMusicMaxVolume()
{
    return QJSValue(TX_device_getMusicMaxVolume());
}
QJSValue TX_device::height()
{
    return QJSValue(TX_device_height());
}
QJSValue TX_device::isCharging()
{
    return QJSValue(TX_device_isCharging());
}
QJSValue TX_device::isScreenOn()
{
    return QJSValue(TX_device_isScreenOn());
}
QJSValue TX_device::setBrightness(int num)
{
    return QJSValue(TX_device_setBrightness(num));
}
QJSValue TX_device::width()
{
    return QJSValue(TX_device_width());
}

}  // namespace vantor

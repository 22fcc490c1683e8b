#include "linux_device.h"

#include "sysfs_device.h"
#include "tavix/platform/session.h"
#include "x11/x11_gamma.h"

namespace tavix::platform::device {

namespace {

// Gamma goes through X11 only on an X desktop: XWayland's ramps change nothing.
bool x11Gamma()
{
    return sessionBackend().backend == Backend::X11;
}

}  // namespace

Firmware LinuxDevice::firmware()
{
    return readFirmware();
}

PowerStatus LinuxDevice::powerStatus()
{
    return readPowerStatus();
}

std::string LinuxDevice::systemName()
{
    return osPrettyName();
}

bool LinuxDevice::setGammaRamp(const GammaRamp& ramp)
{
    return x11Gamma() && x11::setGammaRamp(ramp);
}

std::vector<std::uint16_t> LinuxDevice::currentGammaRed()
{
    return x11Gamma() ? x11::currentGammaRed() : std::vector<std::uint16_t>{};
}

std::optional<MasterVolume> LinuxDevice::masterVolume()
{
    return alsaMasterVolume();
}

}  // namespace tavix::platform::device

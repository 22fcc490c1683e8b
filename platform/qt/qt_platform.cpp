#include "qt_platform.h"

#include <QByteArray>
#include <QtGlobal>

#include "tavix/platform/session.h"

namespace tavix::platform::qt {

const char* sessionQtPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    return sessionBackend().backend == Backend::Wlroots ? qtPlatformFor(Backend::Wlroots) : nullptr;
}

void selectSessionQtPlatform()
{
    if (const char* name = sessionQtPlatform())
        qputenv("QT_QPA_PLATFORM", QByteArray(name));
}

}  // namespace tavix::platform::qt

#include "qt_platform.h"

#include <QByteArray>
#include <QtGlobal>

#include "tavix/platform/session.h"

namespace tavix::platform::qt {

const char* sessionQtPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    const Backend backend = sessionBackend().backend;
    return isWaylandBackend(backend) ? qtPlatformFor(backend) : nullptr;
}

void selectSessionQtPlatform()
{
    if (const char* name = sessionQtPlatform())
        qputenv("QT_QPA_PLATFORM", QByteArray(name));
}

}  // namespace tavix::platform::qt

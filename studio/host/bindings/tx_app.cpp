#include "tx_app.h"

#include "refused_arguments.h"
#include "tavix.h"

namespace vantor {

QScriptValue TX_app::launchApp(QString appName)
{
    if (refusesNul("app.launchApp", {appName}))
        return QScriptValue(false);
    return QScriptValue(TX_app_launchApp(appName.toUtf8().constData()));
}

QScriptValue TX_app::openUrl(QString url)
{
    if (refusesAddress("app.openUrl", url))
        return QScriptValue(false);
    return QScriptValue(TX_app_openUrl(url.toUtf8().constData()));
}

}  // namespace vantor

#include "tx_app.h"

#include "refused_arguments.h"
#include "tavix.h"

namespace vantor {

QJSValue TX_app::launchApp(QString appName)
{
    if (refusesNul("app.launchApp", {appName}))
        return QJSValue(false);
    return QJSValue(TX_app_launchApp(appName.toUtf8().constData()));
}

QJSValue TX_app::openUrl(QString url)
{
    if (refusesAddress("app.openUrl", url))
        return QJSValue(false);
    return QJSValue(TX_app_openUrl(url.toUtf8().constData()));
}

}  // namespace vantor

#include "tx_app.h"

#include "tavix.h"

namespace vantor {

QJSValue TX_app::launchApp(QString appName)
{
    return QJSValue(TX_app_launchApp(appName.toUtf8().constData()));
}

QJSValue TX_app::openUrl(QString url)
{
    return QJSValue(TX_app_openUrl(url.toUtf8().constData()));
}

}  // namespace vantor

#include "global_functions.h"

#include "bindings/refused_arguments.h"
#include "script_text.h"
#include "tavix.h"

namespace vantor {

QJSValue GlobalFunctions::getClip()
{
    return engineText(TX_baseclass_getClip());
}

QJSValue GlobalFunctions::getColor(int x, int y)
{
    return engineText(TX_baseclass_getColor(x, y));
}

int GlobalFunctions::msg(const QString& text)
{
    TX_baseclass_msg(text.toUtf8().constData());
    return 1;
}

bool GlobalFunctions::screenshots(const QString& path)
{
    if (refusesNul("screenshots", {path}))
        return false;
    return TX_baseclass_screenshots(path.toUtf8().constData());
}

int GlobalFunctions::sleep(int ms)
{
    TX_baseclass_sleep(ms);
    return 1;
}

int GlobalFunctions::toast(const QString& text)
{
    TX_baseclass_toast(text.toUtf8().constData());
    return 1;
}

}  // namespace vantor

// imagev.clickText: a left click on the centre of a text found on the screen.
#include <QJsonDocument>
#include <QJsonObject>

#include "screen_area.h"
#include "tavix.h"
#include "tx_imagev.h"

namespace vantor {

bool TX_imagev::clickText(QString text, QVariant rect)
{
    const auto area = screenArea(rect, "imagev.clickText");
    if (!area)
        return false;
    const char* found = TX_ocrwords_findText(text.toUtf8().constData(), area->x(), area->y(),
                                             area->width(), area->height(), nullptr);
    if (!found)
        return false;
    const QJsonObject box = QJsonDocument::fromJson(found).object();
    TX_cs_mouseLeftClick(
        box.value(QStringLiteral("x")).toInt() + box.value(QStringLiteral("width")).toInt() / 2,
        box.value(QStringLiteral("y")).toInt() + box.value(QStringLiteral("height")).toInt() / 2);
    return true;
}

}  // namespace vantor

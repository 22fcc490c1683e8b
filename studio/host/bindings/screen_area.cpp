#include "screen_area.h"

#include <QVariantMap>
#include <QtGlobal>

#include "json_values.h"

namespace vantor {

std::optional<QRect> screenArea(const QVariant& argument, const char* call)
{
    const QVariant value = plainArgument(argument);
    if (!value.isValid() || value.isNull())
        return QRect();
    if (value.type() != QVariant::Map) {
        qWarning("%s: the area must be {x, y, width, height}", call);
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    QRect area;
    if (map.contains(QStringLiteral("topLeft"))) {
        const QVariantMap origin = map.value(QStringLiteral("topLeft")).toMap();
        const QVariantMap size = map.value(QStringLiteral("bottomRight")).toMap();
        area = QRect(
            origin.value(QStringLiteral("x")).toInt(), origin.value(QStringLiteral("y")).toInt(),
            size.value(QStringLiteral("x")).toInt(), size.value(QStringLiteral("y")).toInt());
    } else {
        area = QRect(map.value(QStringLiteral("x")).toInt(), map.value(QStringLiteral("y")).toInt(),
                     map.value(QStringLiteral("width")).toInt(),
                     map.value(QStringLiteral("height")).toInt());
    }
    if (area.width() <= 0 || area.height() <= 0) {
        qWarning("%s: the area has no width or height", call);
        return std::nullopt;
    }
    return area;
}

}  // namespace vantor

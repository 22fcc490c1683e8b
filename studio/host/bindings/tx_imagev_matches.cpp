// imagev.find, findAll, waitFor, waitVanish and exists.
#include <QRect>
#include <QVector>
#include <cmath>

#include "json_values.h"
#include "tavix.h"
#include "tx_imagev.h"

namespace vantor {

namespace {

struct Search {
    double threshold = 0.9;
    QRect rect;  // null: no limit
    int screen = -1;
    int max = 100;
};

int number(const QVariant& value, int fallback)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return fallback;
    return int(qBound(-2147483648.0, std::trunc(n), 2147483647.0));
}

// {x, y, width, height}, or what image.rect(x, y, width, height) makes:
// {topLeft: {x, y}, bottomRight: {x: width, y: height}}.
QRect areaOf(const QVariant& value)
{
    const QVariantMap map = plainArgument(value).toMap();
    if (map.contains(QStringLiteral("topLeft")) || map.contains(QStringLiteral("bottomRight"))) {
        const QVariantMap topLeft = map.value(QStringLiteral("topLeft")).toMap();
        const QVariantMap size = map.value(QStringLiteral("bottomRight")).toMap();
        return QRect(number(topLeft.value(QStringLiteral("x")), 0),
                     number(topLeft.value(QStringLiteral("y")), 0),
                     number(size.value(QStringLiteral("x")), 0),
                     number(size.value(QStringLiteral("y")), 0));
    }
    return QRect(number(map.value(QStringLiteral("x")), 0),
                 number(map.value(QStringLiteral("y")), 0),
                 number(map.value(QStringLiteral("width")), 0),
                 number(map.value(QStringLiteral("height")), 0));
}

Search searchOf(const QVariantMap& options)
{
    Search search;
    bool ok = false;
    const double threshold = options.value(QStringLiteral("threshold")).toDouble(&ok);
    if (ok && std::isfinite(threshold))
        search.threshold = threshold;
    const QVariant rect = options.value(QStringLiteral("rect"));
    if (rect.isValid() && !rect.isNull())
        search.rect = areaOf(rect);
    search.screen = number(options.value(QStringLiteral("screen")), -1);
    search.max = number(options.value(QStringLiteral("max")), 100);
    return search;
}

// The waits' third argument: a rectangle, or options with rect, threshold
// and screen.
Search searchOfArea(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QVariantMap map = plainArgument(value).toMap();
    if (map.contains(QStringLiteral("rect")) || map.contains(QStringLiteral("threshold"))
        || map.contains(QStringLiteral("screen")))
        return searchOf(map);
    Search search;
    search.rect = areaOf(value);
    return search;
}

QVariantMap matchValue(const TX_match& match)
{
    return {{QStringLiteral("x"), match.x},
            {QStringLiteral("y"), match.y},
            {QStringLiteral("width"), match.width},
            {QStringLiteral("height"), match.height},
            {QStringLiteral("score"), std::round(match.score * 10000) / 10000}};
}

// An area with no width or height means no limit to the engine: an empty
// rectangle asked for by the script must still find nothing.
bool emptyArea(const Search& search)
{
    return !search.rect.isNull() && search.rect.isEmpty();
}

}  // namespace

QVariant TX_imagev::find(const QString& picture, const QVariantMap& options)
{
    const Search s = searchOf(options);
    if (emptyArea(s))
        return {};
    TX_match match{};
    const QByteArray data = picture.toUtf8();
    if (TX_match_find(data.constData(), s.threshold, s.rect.x(), s.rect.y(), s.rect.width(),
                      s.rect.height(), s.screen, &match)
        != 1)
        return {};
    return matchValue(match);
}

QVariantList TX_imagev::findAll(const QString& picture, const QVariantMap& options)
{
    const Search s = searchOf(options);
    QVariantList list;
    if (emptyArea(s) || s.max < 1)
        return list;
    QVector<TX_match> matches(qMin(s.max, 10000));
    const QByteArray data = picture.toUtf8();
    const int count =
        TX_match_findAll(data.constData(), s.threshold, s.rect.x(), s.rect.y(), s.rect.width(),
                         s.rect.height(), s.screen, matches.data(), matches.size());
    for (int i = 0; i < count; ++i)
        list.append(matchValue(matches[i]));
    return list;
}

QVariant TX_imagev::waitFor(const QString& picture, int timeoutMs, const QVariant& rect)
{
    const Search s = searchOfArea(rect);
    if (emptyArea(s))
        return {};
    TX_match match{};
    const QByteArray data = picture.toUtf8();
    if (TX_wait_appear(data.constData(), s.threshold, s.rect.x(), s.rect.y(), s.rect.width(),
                       s.rect.height(), s.screen, timeoutMs, &match)
        != 1)
        return {};
    return matchValue(match);
}

bool TX_imagev::waitVanish(const QString& picture, int timeoutMs, const QVariant& rect)
{
    const Search s = searchOfArea(rect);
    if (emptyArea(s))
        return false;
    const QByteArray data = picture.toUtf8();
    return TX_wait_vanish(data.constData(), s.threshold, s.rect.x(), s.rect.y(), s.rect.width(),
                          s.rect.height(), s.screen, timeoutMs)
        == 1;
}

bool TX_imagev::exists(const QString& picture, const QVariant& rect)
{
    const Search s = searchOfArea(rect);
    if (emptyArea(s))
        return false;
    TX_match match{};
    const QByteArray data = picture.toUtf8();
    return TX_match_find(data.constData(), s.threshold, s.rect.x(), s.rect.y(), s.rect.width(),
                         s.rect.height(), s.screen, &match)
        == 1;
}

}  // namespace vantor

#include "image/screen_matches.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstring>

#include "core/desktop.h"
#include "image/image_codec.h"
#include "image/screen_mask.h"

namespace tavix::image {

QImage templateFromDataUrl(const char* imgdata, const char* function)
{
    static constexpr char kPrefix[] = "data:image/";
    static constexpr char kMarker[] = "base64,";
    if (!imgdata || std::strncmp(imgdata, kPrefix, sizeof kPrefix - 1) != 0
        || !std::strstr(imgdata, kMarker)) {
        qWarning("%s: the picture is not a data URL (data:image/...;base64,...)", function);
        return {};
    }
    const QImage picture =
        decodeBase64Image(QByteArray(std::strstr(imgdata, kMarker) + sizeof kMarker - 1));
    if (picture.isNull())
        qWarning("%s: the data URL holds no picture", function);
    return picture;
}

std::optional<QRect> searchedArea(const MatchOptions& options, const char* function)
{
    QRect area;
    if (options.screen >= 0) {
        const std::vector<platform::Monitor> monitors = core::monitors();
        if (options.screen >= int(monitors.size())) {
            qWarning("%s: there is no screen %d (%d screens)", function, options.screen,
                     int(monitors.size()));
            return std::nullopt;
        }
        const platform::Rect& m = monitors[std::size_t(options.screen)].area;
        area = QRect(m.x, m.y, m.width, m.height);
    } else {
        area = core::desktopBounds();
    }
    if (!options.rect.isNull())
        area &= options.rect;
    if (area.isEmpty()) {
        qWarning("%s: the area searched is empty or off the screens", function);
        return std::nullopt;
    }
    return area;
}

std::vector<ScoredMatch> matchesOnShot(const QImage& shot, const QPoint& origin,
                                       const QImage& templ, const MatchOptions& options,
                                       QString* missLine, const std::atomic<bool>* cancel)
{
    MatchSearch search = findMatches(shot, templ, QRect(), options.threshold, options.max, cancel);
    for (ScoredMatch& m : search.matches)
        m.area.translate(origin);
    if (search.matches.empty()) {
        QString line;
        if (!search.searched) {
            line = QStringLiteral("The picture (%1x%2) is larger than the area searched (%3x%4)")
                       .arg(templ.width())
                       .arg(templ.height())
                       .arg(shot.width())
                       .arg(shot.height());
        } else {
            const QRect best = search.bestArea.translated(origin);
            const QPoint centre(best.x() + best.width() / 2, best.y() + best.height() / 2);
            line = QString::asprintf("best %.2f at %d,%d, below %.2f",
                                     std::floor(search.bestScore * 100) / 100, centre.x(),
                                     centre.y(), options.threshold);
        }
        if (missLine)
            *missLine = line;
        else
            qDebug("%s", qPrintable(line));
    }
    return search.matches;
}

QImage grabForSearch(const QRect& area, QPoint* origin)
{
    const core::DesktopShot shot = core::grabDesktop(area);
    QImage image = shot.image;
    if (!image.isNull())
        maskGrab(image, shot.origin, screenMask());
    if (origin)
        *origin = shot.origin;
    return image;
}

std::optional<std::vector<ScoredMatch>> findOnDesktop(const QImage& templ,
                                                      const MatchOptions& options,
                                                      const char* function)
{
    const std::optional<QRect> area = searchedArea(options, function);
    if (!area)
        return std::nullopt;
    QPoint origin;
    const QImage shot = grabForSearch(*area, &origin);
    if (shot.isNull()) {
        qWarning("%s: no screen to search", function);
        return std::nullopt;
    }
    return matchesOnShot(shot, origin, templ, options);
}

}  // namespace tavix::image

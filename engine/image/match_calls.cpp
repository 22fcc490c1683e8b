#include "image/match_calls.h"

#include <algorithm>
#include <cmath>

namespace tavix::image {

MatchOptions matchOptions(double threshold, int x, int y, int width, int height, int screen,
                          int max)
{
    MatchOptions options;
    options.threshold = std::isnan(threshold) ? 2.0 : threshold;  // NaN reaches nothing
    if (width > 0 && height > 0)
        options.rect = QRect(x, y, width, height);
    options.screen = screen < 0 ? -1 : screen;
    options.max = std::max(1, max);
    return options;
}

TX_match toCMatch(const ScoredMatch& match)
{
    return {match.area.x() + match.area.width() / 2, match.area.y() + match.area.height() / 2,
            match.area.width(), match.area.height(), match.score};
}

int findOne(const char* imgdata, const MatchOptions& options, TX_match* out)
{
    if (!out) {
        qWarning("TX_match_find: no place for the result");
        return -1;
    }
    const QImage templ = templateFromDataUrl(imgdata, "TX_match_find");
    if (templ.isNull())
        return -1;
    MatchOptions one = options;
    one.max = 1;
    const auto matches = findOnDesktop(templ, one, "TX_match_find");
    if (!matches)
        return -1;
    if (matches->empty())
        return 0;
    *out = toCMatch(matches->front());
    return 1;
}

int findAll(const char* imgdata, const MatchOptions& options, TX_match* out, int capacity)
{
    if (!out || capacity < 1) {
        qWarning("TX_match_findAll: no room for the results");
        return -1;
    }
    const QImage templ = templateFromDataUrl(imgdata, "TX_match_findAll");
    if (templ.isNull())
        return -1;
    MatchOptions all = options;
    all.max = capacity;
    const auto matches = findOnDesktop(templ, all, "TX_match_findAll");
    if (!matches)
        return -1;
    const int count = std::min(capacity, int(matches->size()));
    for (int i = 0; i < count; ++i)
        out[i] = toCMatch((*matches)[std::size_t(i)]);
    return count;
}

}  // namespace tavix::image

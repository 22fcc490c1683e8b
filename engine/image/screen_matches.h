// Template matches on the live desktop, across monitors, in desktop
// coordinates (origin at the primary screen's top left).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

#include "image/match_search.h"

namespace tavix::image {

struct MatchOptions {
    double threshold = 0.9;
    QRect rect;       // desktop coordinates; null: no limit
    int screen = -1;  // a monitor's index; -1: every monitor
    int max = 100;
};

// The picture of a data URL ("data:image/...;base64,..."); null with a log
// line naming `function` when the text is not one or holds no picture.
QImage templateFromDataUrl(const char* imgdata, const char* function);

// The desktop area a search covers: the rectangle within the monitor (or the
// desktop's bounds); nothing, with a log line, for an unknown monitor, an
// empty area or no display.
std::optional<QRect> searchedArea(const MatchOptions& options, const char* function);

// Matches of `templ` in a picture grabbed at `origin`, moved to desktop
// coordinates. When none reaches the threshold, logs the best score and its
// centre ("best 0.83 at 512,300, below 0.90"), or leaves that line in
// `missLine` when given.
std::vector<ScoredMatch> matchesOnShot(const QImage& shot, const QPoint& origin,
                                       const QImage& templ, const MatchOptions& options,
                                       QString* missLine = nullptr,
                                       const std::atomic<bool>* cancel = nullptr);

// A grab of `area` (desktop coordinates) as searches see it: the host's own
// windows listed in the screen mask painted flat. A null image when nothing
// can be grabbed.
QImage grabForSearch(const QRect& area, QPoint* origin);

// One grab and search; nothing, with a log line, when there is no screen.
std::optional<std::vector<ScoredMatch>> findOnDesktop(const QImage& templ,
                                                      const MatchOptions& options,
                                                      const char* function);

}  // namespace tavix::image

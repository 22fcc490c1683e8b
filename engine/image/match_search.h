// Every place a template occurs in a picture, each with its score, best first:
// the search core's exact pass and correlation, ranked and thinned so that no
// two matches show the same occurrence.
#pragma once

#include <QImage>
#include <QRect>
#include <atomic>
#include <vector>

namespace tavix::image {

// Two matches are the same occurrence when they share more than this part of
// the template's area: copies drawn a few pixels over each other stay apart.
constexpr double kSameOccurrenceShare = 0.5;

struct ScoredMatch {
    QRect area;  // in the source's pixels
    double score = 0;
};

struct MatchSearch {
    std::vector<ScoredMatch> matches;  // best first; among equal scores, in scan order
    // The highest score of any position and its window, when the picture was
    // searched at all (found or not).
    bool searched = false;
    double bestScore = -1;
    QRect bestArea;
};

// Searches `area` of `source` (clipped to it; a null rectangle: all of it)
// for `templ` at its own size. Matches score at least `threshold` (0..1) by
// the normalised correlation coefficient of their colours, or, where either
// side has one colour only and the correlation is undefined, by how close
// their colours are (see flat_score.h); at most `max` come back, the best
// ones. A template that does not fit inside the area leaves `searched` false.
// `cancel`, when given and set, cuts the search short (its answer is then
// incomplete).
MatchSearch findMatches(const QImage& source, const QImage& templ, const QRect& area,
                        double threshold, int max, const std::atomic<bool>* cancel = nullptr);

}  // namespace tavix::image

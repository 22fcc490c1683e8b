#include "image/match_search.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <opencv2/imgproc.hpp>

#include "image/bgra_view.h"
#include "image/correlation_search.h"
#include "image/exact_occurrence.h"
#include "image/flat_score.h"
#include "image/window_score.h"

namespace tavix::image {

namespace {

// Float scores are within their bound of the exact ones; a perfect match may
// round to just under 1 (see the search core).
constexpr double kScoreRounding = 1e-5;

cv::Mat toBgr(const QImage& image)
{
    const BgraView view(image);
    cv::Mat bgr;
    cv::cvtColor(view.mat(), bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

bool sameOccurrence(const cv::Point& a, const cv::Point& b, const cv::Size& size)
{
    const int overlapX = size.width - std::abs(a.x - b.x);
    const int overlapY = size.height - std::abs(a.y - b.y);
    if (overlapX <= 0 || overlapY <= 0)
        return false;
    return double(overlapX) * overlapY > kSameOccurrenceShare * double(size.area());
}

// Greedy thinning: the best candidate first, then every one that is not the
// same occurrence as one kept. Scores are rechecked exactly before a
// candidate is kept.
std::vector<Match> thin(std::vector<Scored>& candidates, const cv::Size& size, int max,
                        double threshold, const std::function<double(cv::Point)>& exact)
{
    const auto better = [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
    };
    // Sorted only as far as the thinning gets: a screen where every window
    // matches (one colour on that colour) has millions of candidates, of
    // which the first few hundred fill `max`.
    constexpr std::size_t kFirstSorted = 1024;
    std::size_t sorted = 0;
    std::vector<Match> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (int(kept.size()) >= max)
            break;
        if (i == sorted) {
            sorted = std::min(candidates.size(), std::max(kFirstSorted, 2 * sorted));
            std::partial_sort(candidates.begin() + std::ptrdiff_t(i),
                              candidates.begin() + std::ptrdiff_t(sorted), candidates.end(),
                              better);
        }
        const Scored& c = candidates[i];
        const bool shadowed = std::any_of(kept.begin(), kept.end(), [&](const Match& k) {
            return sameOccurrence(k.at, c.at, size);
        });
        if (shadowed)
            continue;
        const double score = exact(c.at);
        if (score + kScoreRounding >= threshold)
            kept.push_back({c.at, std::min(score, 1.0)});
    }
    // Exact scores may reorder neighbours of equal float score.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
    return kept;
}

}  // namespace

MatchSearch findMatches(const QImage& source, const QImage& templ, const QRect& area,
                        double threshold, int max, const std::atomic<bool>* cancel)
{
    MatchSearch result;
    if (source.isNull() || templ.isNull() || max < 1)
        return result;
    const QRect bounds = source.rect();
    const QRect wanted = area.isNull() ? bounds : (area & bounds);
    if (wanted.width() < templ.width() || wanted.height() < templ.height())
        return result;

    const BgraView view(source);
    const cv::Mat region =
        view.mat()(cv::Rect(wanted.x(), wanted.y(), wanted.width(), wanted.height()));
    const cv::Mat t = toBgr(templ);
    const ScoredTemplate scored(t);
    const cv::Size size(t.cols, t.rows);
    result.searched = true;

    Match best{cv::Point(0, 0), -1};
    std::vector<Match> kept;
    if (scored.uniform()) {
        // One colour has no correlation: every window is compared by colour.
        std::vector<Scored> candidates =
            oneColourTemplateCandidates(region, scored, threshold - kScoreRounding, &best);
        kept = thin(candidates, size, max, threshold,
                    [&](cv::Point at) { return exactDifferenceScore(region, at, scored); });
    } else {
        // A perfect match found by the exact pass ends a search for one
        // without any correlation.
        std::optional<cv::Point> perfect;
        if (max == 1)
            perfect = firstPerfectMatch(region, scored);
        if (perfect) {
            best = Match{*perfect, 1.0};
            kept.push_back(best);
        } else {
            // Only positions that may reach the threshold are ranked: a flat
            // screen, where every window scores the same, costs no more.
            CorrelationSearch correlation(region);
            correlation.setCancel(cancel);
            const double minScore = threshold - kScoreRounding - 1e-6;
            std::vector<Scored> candidates = correlation.above(scored, minScore, &best);
            // Windows of one colour have no correlation either: a nearly
            // flat template may still be close to them in colour.
            for (const Scored& s : oneColourWindowCandidates(region, scored, minScore, &best))
                candidates.push_back(s);
            kept = thin(candidates, size, max, threshold, [&](cv::Point at) {
                return oneColourWindow(region, at, size) ? exactDifferenceScore(region, at, scored)
                                                         : exactScore(region, at, scored);
            });
        }
    }

    for (const Match& m : kept)
        result.matches.push_back(
            {QRect(wanted.x() + m.at.x, wanted.y() + m.at.y, size.width, size.height), m.score});
    if (!kept.empty() && kept.front().score >= best.score) {
        best = kept.front();
    }
    result.bestScore = std::min(best.score, 1.0);
    result.bestArea =
        QRect(wanted.x() + best.at.x, wanted.y() + best.at.y, size.width, size.height);
    return result;
}

}  // namespace tavix::image

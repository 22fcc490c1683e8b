#include "image/flat_score.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/imgproc.hpp>

namespace tavix::image {

namespace {

// matchTemplate's float sums of squares may be off by about 1e-6 of the
// largest they could be.
constexpr double kFloatSlack = 1e-5;

double valuesOf(const ScoredTemplate& templ)
{
    return 3.0 * double(templ.area());
}

// The squared difference of `templ` from one colour, exactly.
std::int64_t differenceFromColour(const ScoredTemplate& templ, const uchar* bgr)
{
    std::int64_t sum = templ.squares();
    for (int c = 0; c < 3; ++c)
        sum += templ.area() * bgr[c] * bgr[c] - 2 * std::int64_t(bgr[c]) * templ.channelSum(c);
    return sum;
}

}  // namespace

double differenceScore(double squaredDifference, double values)
{
    if (values <= 0)
        return 0;
    const double rms = std::sqrt(std::max(squaredDifference, 0.0) / values);
    return std::clamp(1.0 - rms / 255.0, 0.0, 1.0);
}

bool oneColourWindow(const cv::Mat& bgra, cv::Point at, cv::Size size)
{
    const uchar* first = bgra.ptr(at.y) + std::size_t(at.x) * 4;
    for (int y = 0; y < size.height; ++y) {
        const uchar* p = bgra.ptr(at.y + y) + std::size_t(at.x) * 4;
        for (int x = 0; x < size.width; ++x, p += 4)
            if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2])
                return false;
    }
    return true;
}

double exactDifferenceScore(const cv::Mat& bgra, cv::Point at, const ScoredTemplate& templ)
{
    std::int64_t sum = 0;
    for (int y = 0; y < templ.rows(); ++y) {
        const uchar* p = bgra.ptr(at.y + y) + std::size_t(at.x) * 4;
        const std::int16_t* w = templ.row(y);
        for (int i = 0; i < templ.cols() * 4; i += 4)
            for (int c = 0; c < 3; ++c) {
                const int d = int(p[i + c]) - w[i + c];
                sum += d * d;
            }
    }
    return differenceScore(double(sum), valuesOf(templ));
}

std::vector<Scored> oneColourTemplateCandidates(const cv::Mat& bgra, const ScoredTemplate& templ,
                                                double minScore, Match* best)
{
    cv::Mat bgr, differences;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::matchTemplate(bgr, templ.bgr(), differences, cv::TM_SQDIFF);
    const double values = valuesOf(templ);
    // The float sums may miss the exact ones by their rounding: every
    // position within it is kept and scored exactly later.
    const double slack = kFloatSlack * values * 255.0 * 255.0;
    std::vector<Scored> out;
    *best = Match{cv::Point(0, 0), -1};
    for (int y = 0; y < differences.rows; ++y) {
        const float* row = differences.ptr<float>(y);
        for (int x = 0; x < differences.cols; ++x) {
            const double score = differenceScore(double(row[x]), values);
            if (score > best->score)
                *best = Match{cv::Point(x, y), score};
            const double loosest = differenceScore(double(row[x]) - slack, values);
            if (loosest >= minScore)
                out.push_back({cv::Point(x, y), float(score), float(loosest - score)});
        }
    }
    return out;
}

double bestOneColourWindowScore(const ScoredTemplate& templ)
{
    return differenceScore(double(templ.centredNorm()) / double(templ.area()), valuesOf(templ));
}

std::vector<Scored> oneColourWindowCandidates(const cv::Mat& bgra, const ScoredTemplate& templ,
                                              double minScore, Match* best)
{
    std::vector<Scored> out;
    if (bestOneColourWindowScore(templ) < minScore)
        return out;
    // A window has one colour where its lowest and highest values agree in
    // every channel; the anchor at the kernel's corner puts each window's
    // answer at its top-left pixel.
    const cv::Mat kernel = cv::Mat::ones(templ.rows(), templ.cols(), CV_8U);
    cv::Mat lowest, highest;
    cv::erode(bgra, lowest, kernel, cv::Point(0, 0));
    cv::dilate(bgra, highest, kernel, cv::Point(0, 0));
    for (int y = 0; y + templ.rows() <= bgra.rows; ++y) {
        const uchar* lo = lowest.ptr(y);
        const uchar* hi = highest.ptr(y);
        for (int x = 0; x + templ.cols() <= bgra.cols; ++x) {
            const int i = x * 4;
            if (lo[i] != hi[i] || lo[i + 1] != hi[i + 1] || lo[i + 2] != hi[i + 2])
                continue;
            const double score =
                differenceScore(double(differenceFromColour(templ, lo + i)), valuesOf(templ));
            if (score > best->score)
                *best = Match{cv::Point(x, y), score};
            if (score >= minScore)
                out.push_back({cv::Point(x, y), float(score), 0});
        }
    }
    return out;
}

}  // namespace tavix::image

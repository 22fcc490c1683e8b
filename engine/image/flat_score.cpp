#include "image/flat_score.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavix::image {

namespace {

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
    // The squared difference of a window from one colour c needs only the
    // window's sums: per channel, sum(I^2) - 2 c sum(I) + n c^2. Box filters
    // give the sums of every window at a cost that does not grow with the
    // template; in doubles they are exact.
    const cv::Size size(templ.cols(), templ.rows());
    const cv::Size positions(bgra.cols - size.width + 1, bgra.rows - size.height + 1);
    const std::int64_t n = templ.area();
    cv::Mat channels[4];
    cv::split(bgra, channels);
    cv::Mat differences(positions, CV_64F, cv::Scalar(0));
    const cv::Rect valid(cv::Point(0, 0), positions);
    for (int c = 0; c < 3; ++c) {
        // One colour: each channel's sum is n times its value.
        const double colour = double(templ.channelSum(c) / n);
        cv::Mat sums, squares;
        cv::boxFilter(channels[c], sums, CV_64F, size, cv::Point(0, 0), false, cv::BORDER_CONSTANT);
        cv::sqrBoxFilter(channels[c], squares, CV_64F, size, cv::Point(0, 0), false,
                         cv::BORDER_CONSTANT);
        differences +=
            squares(valid) - (2 * colour) * sums(valid) + cv::Scalar(double(n) * colour * colour);
    }
    const double values = valuesOf(templ);
    double least = 0;
    cv::Point at;
    cv::minMaxLoc(differences, &least, nullptr, &at, nullptr);
    *best = Match{at, differenceScore(least, values)};
    // Compared as sums, without a root for each of the screen's positions.
    const double distance = std::max(0.0, 1.0 - minScore) * 255.0;
    const double limit = distance * distance * values;
    std::vector<Scored> out;
    for (int y = 0; y < differences.rows; ++y) {
        const double* row = differences.ptr<double>(y);
        for (int x = 0; x < differences.cols; ++x)
            if (row[x] <= limit)
                out.push_back({cv::Point(x, y), float(differenceScore(row[x], values)), 0});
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

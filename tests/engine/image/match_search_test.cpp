// Every match of a template with its score: non-overlapping, best first, the
// threshold deciding which survive, and the line that says how close a miss was.
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

#include "image/match_search.h"
#include "image/screen_matches.h"
#include "image_fixtures.h"
#include "log_capture.h"

namespace tavix::image {
namespace {

using tavix::test::LogCapture;
using tavix::test::noise;

// A soft gradient background, so that no window of it looks like the template.
QImage background(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 60, 90));
    gradient.setColorAt(1, QColor(200, 180, 150));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Copies of `templ` drawn in order: a later copy covers the earlier one
// where they overlap.
QImage withCopies(QImage image, const QImage& templ, const std::vector<QPoint>& at)
{
    QPainter painter(&image);
    for (const QPoint& p : at)
        painter.drawImage(p, templ);
    return image;
}

bool sameOccurrence(const QRect& a, const QRect& b)
{
    const QRect shared = a & b;
    return double(shared.width()) * shared.height() > kSameOccurrenceShare * a.width() * a.height();
}

TEST(FindAll, TwelveCopiesSomeOverlappingGiveTwelveMatchesBestFirst)
{
    const QImage templ = noise(32, 32, 7);
    // Four pairs overlap by two pixels (across, down, across, diagonally);
    // the later copy of each pair is whole.
    const std::vector<QPoint> copies = {
        {20, 20},   {50, 20},   {120, 100}, {300, 40},  {400, 200}, {430, 200},
        {500, 300}, {530, 330}, {200, 350}, {200, 380}, {600, 20},  {60, 400},
    };
    const QImage screen = withCopies(background(700, 460), templ, copies);
    const MatchSearch found = findMatches(screen, templ, QRect(), 0.9, 100);
    ASSERT_EQ(found.matches.size(), copies.size());
    for (std::size_t i = 0; i < found.matches.size(); ++i) {
        const ScoredMatch& m = found.matches[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.area.size(), QSize(32, 32));
        EXPECT_NE(std::find(copies.begin(), copies.end(), m.area.topLeft()), copies.end())
            << "at " << m.area.x() << "," << m.area.y();
        EXPECT_GE(m.score, 0.9);
        EXPECT_LE(m.score, 1.0);
        if (i > 0)
            EXPECT_GE(found.matches[i - 1].score, m.score) << "best first";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(sameOccurrence(found.matches[j].area, m.area));
    }
    // Whole copies score 1; the four partly covered ones less.
    const auto whole = std::count_if(found.matches.begin(), found.matches.end(),
                                     [](const ScoredMatch& m) { return m.score == 1.0; });
    EXPECT_EQ(whole, 8);
    EXPECT_LT(found.matches.back().score, 1.0);
    // max keeps the best ones.
    const MatchSearch three = findMatches(screen, templ, QRect(), 0.9, 3);
    ASSERT_EQ(three.matches.size(), 3u);
    for (const ScoredMatch& m : three.matches)
        EXPECT_EQ(m.score, 1.0);
    // A rectangle limits the search; positions stay in the picture's pixels.
    const MatchSearch part = findMatches(screen, templ, QRect(380, 180, 120, 80), 0.9, 100);
    ASSERT_EQ(part.matches.size(), 2u);
    EXPECT_EQ(part.matches[0].area.topLeft(), QPoint(430, 200));
    EXPECT_EQ(part.matches[1].area.topLeft(), QPoint(400, 200));
}

// Copies spoiled by more and more noise: the threshold decides which count.
TEST(FindAll, TheThresholdDecidesWhichMatchesSurvive)
{
    const QImage templ = noise(32, 32, 11);
    QImage screen = background(640, 200);
    std::vector<double> scores;
    for (int k = 0; k < 5; ++k) {
        QImage copy = templ.convertToFormat(QImage::Format_RGB32);
        QRandomGenerator random(quint32(100 + k));
        const int spoiled = k * 150;  // pixels replaced by noise
        for (int i = 0; i < spoiled; ++i)
            copy.setPixel(random.bounded(32), random.bounded(32), random.generate() | 0xFF000000u);
        QPainter(&screen).drawImage(QPoint(20 + k * 120, 80), copy);
    }
    const MatchSearch all = findMatches(screen, templ, QRect(), 0.0, 100);
    ASSERT_GE(all.matches.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const auto found = std::find_if(
            all.matches.begin(), all.matches.end(),
            [&](const ScoredMatch& m) { return m.area.topLeft() == QPoint(20 + k * 120, 80); });
        ASSERT_NE(found, all.matches.end()) << k;
        scores.push_back(found->score);
    }
    EXPECT_EQ(scores[0], 1.0);
    for (int k = 1; k < 5; ++k)
        EXPECT_LT(scores[std::size_t(k)], scores[std::size_t(k - 1)]);
    // Each threshold keeps exactly the copies that score at least it.
    for (const double threshold : {1.0, 0.99, 0.9, 0.8, 0.6, 0.4}) {
        const MatchSearch kept = findMatches(screen, templ, QRect(), threshold, 100);
        const auto expected =
            std::count_if(scores.begin(), scores.end(), [&](double s) { return s >= threshold; });
        EXPECT_EQ(long(kept.matches.size()), expected) << "threshold " << threshold;
        for (const ScoredMatch& m : kept.matches)
            EXPECT_GE(m.score + 1e-5, threshold);
    }
}

TEST(FindAll, AMissSaysTheBestScoreAndWhere)
{
    const QImage templ = noise(40, 20, 3);
    QImage copy = templ.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < 40; x += 3)
        copy.setPixel(x, 10, 0xFF000000u);
    const QImage screen = withCopies(background(400, 300), copy, {{200, 150}});
    const MatchSearch found = findMatches(screen, templ, QRect(), 1.0, 1);
    EXPECT_TRUE(found.matches.empty());
    ASSERT_TRUE(found.searched);
    EXPECT_EQ(found.bestArea, QRect(200, 150, 40, 20));
    EXPECT_GT(found.bestScore, 0.5);
    EXPECT_LT(found.bestScore, 1.0);

    LogCapture log;
    MatchOptions options;
    options.threshold = 1.0;
    options.max = 1;
    EXPECT_TRUE(matchesOnShot(screen, QPoint(-400, 10), templ, options).empty());
    const QString expected = QString::asprintf("best %.2f at -180,170, below 1.00",
                                               std::floor(found.bestScore * 100) / 100);
    EXPECT_TRUE(log.contains(expected)) << log.lines().join('\n').toStdString();
    // findAll misses say the same.
    options.max = 100;
    log.clear();
    EXPECT_TRUE(matchesOnShot(screen, QPoint(0, 0), templ, options).empty());
    EXPECT_TRUE(log.contains(" at 220,160, below 1.00")) << log.lines().join('\n').toStdString();
}

TEST(FindAll, PicturesThatCannotMatchFindNothing)
{
    const QImage templ = noise(32, 32, 5);
    EXPECT_FALSE(findMatches(noise(20, 20, 1), templ, QRect(), 0.9, 10).searched);
    EXPECT_FALSE(findMatches(noise(200, 200, 1), templ, QRect(190, 190, 50, 50), 0.9, 10).searched);
    EXPECT_TRUE(findMatches(noise(200, 200, 1), QImage(), QRect(), 0.9, 10).matches.empty());
    EXPECT_TRUE(findMatches(noise(200, 200, 1), templ, QRect(), 0.9, 0).matches.empty());
    // One colour: found where the colour is, nowhere else.
    QImage screen = background(200, 100);
    QPainter(&screen).fillRect(QRect(50, 30, 20, 20), QColor(255, 0, 255));
    const QImage flat = tavix::test::solid(10, 10, QColor(255, 0, 255));
    const MatchSearch found = findMatches(screen, flat, QRect(), 0.99, 100);
    ASSERT_FALSE(found.matches.empty());
    for (const ScoredMatch& m : found.matches)
        EXPECT_TRUE(QRect(50, 30, 20, 20).contains(m.area)) << m.area.x() << "," << m.area.y();
}

// Where one side has one colour the correlation is undefined: such pairs are
// compared by colour, 1 - rms difference / 255.
struct FlatCase {
    const char* name;
    QImage screen;
    QImage templ;
    QRect expectedArea;  // null: nothing reaches 0.9
    double expectedScore;
};

QImage withPatch(QImage image, const QRect& patch, QColor colour)
{
    QPainter(&image).fillRect(patch, colour);
    return image;
}

// Grey 100 except one pixel a level brighter: all but flat.
QImage nearlyFlat()
{
    QImage image = tavix::test::solid(6, 6, QColor(100, 100, 100));
    image.setPixelColor(2, 3, QColor(101, 101, 101));
    return image;
}

TEST(FindAll, PicturesOfOneColourAreComparedByColour)
{
    using tavix::test::solid;
    const QColor black(0, 0, 0);
    const std::vector<FlatCase> cases = {
        {"black on black", solid(200, 100, black), solid(6, 6, black), QRect(0, 0, 6, 6), 1.0},
        {"white on white", solid(200, 100, Qt::white), solid(6, 6, Qt::white), QRect(0, 0, 6, 6),
         1.0},
        {"black on grey", solid(200, 100, QColor(128, 128, 128)), solid(6, 6, black), {}, 0},
        {"red on blue", solid(200, 100, Qt::blue), solid(6, 6, Qt::red), {}, 0},
        {"black on dark grey 40", solid(200, 100, QColor(40, 40, 40)), solid(6, 6, black), {}, 0},
        {"black on near black 10", solid(200, 100, QColor(10, 10, 10)), solid(6, 6, black),
         QRect(0, 0, 6, 6), 1.0 - 10.0 / 255},
        {"black on noise", noise(200, 100, 7), solid(6, 6, black), {}, 0},
        {"black patch in noise", withPatch(noise(200, 100, 7), QRect(120, 40, 6, 6), black),
         solid(6, 6, black), QRect(120, 40, 6, 6), 1.0},
        {"nearly flat on its grey", solid(200, 100, QColor(100, 100, 100)), nearlyFlat(),
         QRect(0, 0, 6, 6), 1.0 - std::sqrt(3.0 / 108) / 255},
        {"noise on a flat screen", solid(200, 100, QColor(100, 100, 100)), noise(6, 6, 3), {}, 0},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchSearch one = findMatches(c.screen, c.templ, QRect(), 0.9, 1);
        ASSERT_TRUE(one.searched);
        EXPECT_GE(one.bestScore, 0.0);
        EXPECT_LE(one.bestScore, 1.0);
        if (c.expectedArea.isNull()) {
            EXPECT_TRUE(one.matches.empty());
            EXPECT_LT(one.bestScore, 0.9);
            continue;
        }
        ASSERT_EQ(one.matches.size(), 1u);
        EXPECT_EQ(one.matches[0].area, c.expectedArea);
        EXPECT_NEAR(one.matches[0].score, c.expectedScore, 1e-9);
        EXPECT_NEAR(one.bestScore, c.expectedScore, 1e-9);
        // Every match: apart from each other, all as good as the first.
        const MatchSearch all = findMatches(c.screen, c.templ, QRect(), 0.9, 100);
        ASSERT_FALSE(all.matches.empty());
        for (std::size_t i = 0; i < all.matches.size(); ++i) {
            EXPECT_NEAR(all.matches[i].score, c.expectedScore, 1e-9);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(sameOccurrence(all.matches[i].area, all.matches[j].area));
        }
    }
}

}  // namespace
}  // namespace tavix::image

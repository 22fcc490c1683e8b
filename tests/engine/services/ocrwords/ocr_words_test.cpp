// Recognised words with their places: known text drawn at known places in a
// picture and on the screen, read back through the Tesseract library.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "display.h"
#include "log_capture.h"
#include "tavix.h"

namespace {

struct Placed {
    QString text;
    QRect box;  // where its ink is
};

// Draws each word at its baseline point and notes its ink box.
QImage drawn(QSize size, const std::vector<std::pair<QString, QPoint>>& words,
             std::vector<Placed>* truth)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    for (const auto& [text, baseline] : words) {
        painter.drawText(baseline, text);
        truth->push_back({text, metrics.tightBoundingRect(text).translated(baseline)});
    }
    return picture;
}

QString dataUrl(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QRect boxOf(const QJsonObject& item)
{
    return {item["x"].toInt(), item["y"].toInt(), item["width"].toInt(), item["height"].toInt()};
}

double iou(const QRect& a, const QRect& b)
{
    const QRect common = a & b;
    const double inter = double(common.width()) * common.height();
    const double all = double(a.width()) * a.height() + double(b.width()) * b.height() - inter;
    return all > 0 ? inter / all : 0;
}

// Every placed word is found with a box that overlaps its ink by half.
void expectPlaced(const QJsonArray& words, const std::vector<Placed>& truth, QPoint offset = {})
{
    for (const Placed& placed : truth) {
        SCOPED_TRACE(placed.text.toStdString());
        double best = 0;
        for (const QJsonValue& value : words) {
            const QJsonObject word = value.toObject();
            if (word["text"].toString() == placed.text)
                best = std::max(best, iou(boxOf(word), placed.box.translated(offset)));
        }
        EXPECT_GE(best, 0.5) << QJsonDocument(words).toJson(QJsonDocument::Compact).toStdString();
    }
}

const std::vector<std::pair<QString, QPoint>> kWords = {
    {QStringLiteral("Hello"), {40, 60}},       {QStringLiteral("World"), {130, 60}},
    {QString::fromUtf8(u8"确定"), {620, 230}}, {QString::fromUtf8(u8"取消"), {40, 230}},
    {QStringLiteral("Tavix"), {330, 150}},     {QString::fromUtf8(u8"设置"), {600, 60}},
};

TEST(OcrWords, WordsOfAPictureAtTheirPlaces)
{
    std::vector<Placed> truth;
    const QImage picture = drawn({800, 300}, kWords, &truth);
    const char* json = TX_ocrwords_words(dataUrl(picture).toUtf8().constData(), nullptr);
    ASSERT_NE(json, nullptr);
    const QJsonArray words = QJsonDocument::fromJson(json).array();
    expectPlaced(words, truth);
    // Reading order: the top line first, left to right.
    ASSERT_GE(words.size(), 3);
    EXPECT_EQ(words[0].toObject()["text"].toString(), "Hello");
    EXPECT_EQ(words[1].toObject()["text"].toString(), "World");
    for (const QJsonValue& word : words) {
        const double confidence = word.toObject()["confidence"].toDouble(-1);
        EXPECT_GE(confidence, 0);
        EXPECT_LE(confidence, 1);
    }
    // Lines: "Hello World" is one.
    const char* lines =
        TX_ocrwords_words(dataUrl(picture).toUtf8().constData(), R"({"level": "line"})");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(QJsonDocument::fromJson(lines).array()[0].toObject()["text"].toString(),
              "Hello World");
}

// Runs read once are kept by their pixels: a changed word is read anew, and
// the same text elsewhere comes back at its new place.
TEST(OcrWords, ChangedAndMovedTextIsReadWhereItIsNow)
{
    std::vector<Placed> before, changed, moved;
    const QImage first = drawn({800, 300}, kWords, &before);
    ASSERT_NE(TX_ocrwords_words(dataUrl(first).toUtf8().constData(), nullptr), nullptr);

    auto words = kWords;
    words[1].first = QStringLiteral("Tavix");
    words[4].first = QStringLiteral("Maple");
    const char* json = TX_ocrwords_words(
        dataUrl(drawn({800, 300}, words, &changed)).toUtf8().constData(), nullptr);
    ASSERT_NE(json, nullptr);
    expectPlaced(QJsonDocument::fromJson(json).array(), changed);
    EXPECT_FALSE(QByteArray(json).contains("World")) << json;

    QImage shifted(900, 420, QImage::Format_RGB32);
    shifted.fill(Qt::white);
    QPainter(&shifted).drawImage(QPoint(70, 90), first);
    json = TX_ocrwords_words(dataUrl(shifted).toUtf8().constData(), nullptr);
    ASSERT_NE(json, nullptr);
    expectPlaced(QJsonDocument::fromJson(json).array(), before, QPoint(70, 90));
}

TEST(OcrWords, BadInputFailsCleanly)
{
    tavix::test::LogCapture log;
    EXPECT_EQ(TX_ocrwords_words("data:image/png;base64,AAAA", nullptr), nullptr);
    EXPECT_EQ(TX_ocrwords_words(nullptr, nullptr), nullptr);
    EXPECT_EQ(TX_ocrwords_words(dataUrl(QImage(10, 10, QImage::Format_RGB32)).toUtf8().constData(),
                                "[1]"),
              nullptr);
    EXPECT_EQ(TX_ocrwords_words(dataUrl(QImage(10, 10, QImage::Format_RGB32)).toUtf8().constData(),
                                R"({"level": "page"})"),
              nullptr);
    EXPECT_EQ(TX_ocrwords_words(dataUrl(QImage(10, 10, QImage::Format_RGB32)).toUtf8().constData(),
                                R"({"lang": "xx_none"})"),
              nullptr);
    EXPECT_TRUE(log.contains("cannot be loaded"));
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(QByteArray(TX_ocrwords_words(dataUrl(blank).toUtf8().constData(), nullptr)), "[]");
}

class ScreenText : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        picture_ = drawn({800, 300}, kWords, &truth_);
        label_.setPixmap(QPixmap::fromImage(picture_));
        label_.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        label_.move(100, 120);
        label_.resize(picture_.size());
        label_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label_));
        QTest::qWait(200);
    }

    QLabel label_;
    QImage picture_;
    std::vector<Placed> truth_;
};

TEST_F(ScreenText, ScreenWordsFindTextAndMisses)
{
    const QPoint origin = label_.mapToGlobal(QPoint());
    const char* json = TX_ocrwords_screenWords(0, 0, 0, 0, nullptr);
    ASSERT_NE(json, nullptr);
    expectPlaced(QJsonDocument::fromJson(json).array(), truth_, origin);
    // Within an area: places stay in desktop pixels.
    const char* area = TX_ocrwords_screenWords(origin.x(), origin.y(), 800, 300, nullptr);
    ASSERT_NE(area, nullptr);
    expectPlaced(QJsonDocument::fromJson(area).array(), truth_, origin);

    const char* phrase = TX_ocrwords_findText("Hello World", 0, 0, 0, 0, nullptr);
    ASSERT_NE(phrase, nullptr);
    const QRect both = truth_[0].box | truth_[1].box;
    EXPECT_GE(iou(boxOf(QJsonDocument::fromJson(phrase).object()), both.translated(origin)), 0.5);
    const char* chinese = TX_ocrwords_findText(u8"确定", 0, 0, 0, 0, nullptr);
    ASSERT_NE(chinese, nullptr);
    EXPECT_GE(
        iou(boxOf(QJsonDocument::fromJson(chinese).object()), truth_[2].box.translated(origin)),
        0.5);
    // One letter wrong: found only when fuzzy.
    EXPECT_EQ(TX_ocrwords_findText("Hallo World", 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_NE(TX_ocrwords_findText("Hallo World", 0, 0, 0, 0, R"({"fuzzy": true})"), nullptr);

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(TX_ocrwords_findText("Nowhere to be seen", 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_LT(timer.elapsed(), 5000);
    timer.restart();
    EXPECT_EQ(TX_ocrwords_waitText("Nowhere to be seen", 300, 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace

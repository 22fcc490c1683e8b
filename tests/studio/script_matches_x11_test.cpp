// The script methods of typing, matches, waits and screens, called from
// scripts on the X11 display; and a run stopped in the middle of a long wait
// or a long text.
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include "display.h"
#include "run_fixture.h"
#include "script_harness.h"

using vantor::test::evaluate;

namespace {

QImage noisePicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QString dataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

class ScriptMatches : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setPixmap(QPixmap::fromImage(picture));
        window.setGeometry(QRect(QPoint(400, 300), picture.size()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        evaluate(QStringLiteral("cs.mouseMove(1900, 1060)"));
    }
    QString call(const QString& script) { return evaluate(script.arg(url)); }

    const QImage picture = noisePicture(40, 30, 5);
    const QString url = dataUrl(picture);
    const QString absent = dataUrl(noisePicture(40, 30, 6));
    QLabel window;
};

TEST_F(ScriptMatches, FindAndFindAllAnswerMatchesWithScores)
{
    EXPECT_EQ(call("JSON.stringify(imagev.find('%1'))"),
              "{\"height\":30,\"score\":1,\"width\":40,\"x\":420,\"y\":315}");
    EXPECT_EQ(call("var all = imagev.findAll('%1', {threshold: 0.95, max: 5}); "
                   "all.length + ' ' + all[0].x + ',' + all[0].y + ' ' + all[0].score"),
              "1 420,315 1");
    EXPECT_EQ(call("imagev.exists('%1')"), "true");
    EXPECT_EQ(call("imagev.exists('%1', {x: 0, y: 0, width: 300, height: 300})"), "false");
    EXPECT_EQ(call("imagev.find('%1', {rect: image.rect(380, 280, 100, 100)}).x"), "420");
    EXPECT_EQ(evaluate("typeof imagev.find('" + absent + "')"), "undefined");
    EXPECT_EQ(evaluate("imagev.findAll('" + absent + "').length"), "0");
    EXPECT_EQ(call("typeof imagev.find('%1', {screen: 5})"), "undefined");
    EXPECT_EQ(evaluate("typeof imagev.find('not a picture')"), "undefined");
    EXPECT_EQ(call("JSON.stringify(imagev.waitFor('%1', 1000))"),
              "{\"height\":30,\"score\":1,\"width\":40,\"x\":420,\"y\":315}");
    EXPECT_EQ(evaluate("imagev.waitVanish('" + absent + "', 1000)"), "true");
}

TEST_F(ScriptMatches, ScreensClipboardAndCombinations)
{
    EXPECT_EQ(evaluate("JSON.stringify(screens())"),
              "[{\"height\":1080,\"index\":0,\"primary\":true,\"scale\":1,\"width\":1920,\"x\":0,"
              "\"y\":0}]");
    EXPECT_EQ(evaluate("setClip('Grüße 你好'); getClip()"), "Grüße 你好");
    EXPECT_EQ(evaluate("cs.hotkey('ctrl+nosuchkey')"), "false");
    EXPECT_EQ(evaluate("cs.typeText('')"), "true");
}

class StoppedWait : public vantor::test::RunFixture {};

TEST_F(StoppedWait, AStopDuringALongWaitEndsTheRunAtOnce)
{
    TAVIX_REQUIRE_X11();
    const QString absent = dataUrl(noisePicture(40, 30, 9));
    useScript("log.info('waiting');\nvar m = imagev.waitFor('" + absent
              + "', 60000);\nlog.info('after ' + m);\n");
    controls.run();
    ASSERT_TRUE(waitForEvent("log waiting"));
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    controls.stop();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_FALSE(events.contains("log after undefined")) << events.join(" | ").toStdString();
    // The next run waits again.
    events.clear();
    useScript("var t = Date.now(); imagev.waitFor('" + absent + "', 400);\n"
              "log.info(Date.now() - t >= 390);\n");
    controls.run();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_TRUE(events.contains("log true")) << events.join(" | ").toStdString();
}

class StoppedTyping : public vantor::test::RunFixture {};

TEST_F(StoppedTyping, AStopDuringALongTextEndsTheRunSoonAndTheNextRunTypes)
{
    TAVIX_REQUIRE_X11();
    // 20 ms a character: a minute for the whole text.
    useScript(
        "log.info('typing');\nvar done = cs.typeText(new Array(3001).join('x'), 20);\n"
        "log.info('after ' + done);\n");
    controls.run();
    ASSERT_TRUE(waitForEvent("log typing"));
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    controls.stop();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(events.filter(QStringLiteral("log after")).isEmpty())
        << events.join(" | ").toStdString();
    // The stop of the last run does not hold the next one's typing.
    events.clear();
    useScript("log.info('typed ' + cs.typeText('ab'));\n");
    controls.run();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_TRUE(events.contains("log typed true")) << events.join(" | ").toStdString();
}

}  // namespace

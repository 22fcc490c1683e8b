// Typing stopped part way, as a run's stop does from another thread: typing
// ends soon after, what arrived is the start of the text, a modifier the user
// holds is still held, and the keyboard map is as before once typing rests.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "display.h"
#include "tavix.h"

// After gtest and Qt: Xlib's macros (None, Bool) would clash with their names.
#include <X11/keysym.h>

#include "x_keyboard_client.h"

namespace {

// Well under the time each whole text takes (several seconds).
constexpr qint64 kStopBoundMs = 1000;

using XClient = tavix::test::XKeyboardClient;

// Distinct Chinese characters between ASCII words: more of them than there
// are spare keys, so they are bound in batches.
QString longMixedText(int length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += QChar(0x4E00 + i);
        if (i % 10 == 9)
            text += QStringLiteral(" word ");
    }
    return text.left(length);
}

struct StopCase {
    const char* name;
    QString text;
    int delayMs;
};

// The field's text once no more keys arrive.
QString settledText(const QPlainTextEdit& field)
{
    QString last = field.toPlainText();
    QElapsedTimer still;
    still.start();
    QElapsedTimer total;
    total.start();
    while (still.elapsed() < 500 && total.elapsed() < 10000) {
        QTest::qWait(20);
        if (field.toPlainText() != last) {
            last = field.toPlainText();
            still.restart();
        }
    }
    return last;
}

class TypingStop : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        ASSERT_NE(x.display(), nullptr);
        TX_keys_interrupt(false);
        field.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        field.setGeometry(100, 100, 900, 500);
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 5000));
        mapBefore = x.keyboardMap();
    }
    void TearDown() override
    {
        TX_keys_interrupt(false);
        if (x.display() && x.keyDown(XK_Shift_L))
            x.press(XK_Shift_L, false);
    }

    XClient x;
    QPlainTextEdit field;
    std::vector<KeySym> mapBefore;
};

TEST_F(TypingStop, AStopFromAnotherThreadEndsTypingSoonWithAStartOfTheText)
{
    const std::vector<StopCase> cases = {
        {"ASCII with a pause per character", QString(600, QLatin1Char('a')) + "end", 20},
        {"Chinese bound in batches, no pause", longMixedText(1500), 0},
        {"Chinese with a pause per character", longMixedText(600), 10},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        field.clear();
        TX_keys_interrupt(false);
        // The user holds Shift: typing lifts it for the while, not for good.
        x.press(XK_Shift_L, true);
        const QByteArray bytes = c.text.toUtf8();
        std::atomic<bool> done{false};
        std::atomic<qint64> endedAt{0};
        bool typed = true;
        QElapsedTimer clock;
        clock.start();
        std::thread typist([&] {
            typed = TX_keys_typeText(bytes.constData(), c.delayMs);
            endedAt = clock.elapsed();
            done = true;
        });
        // Stopped once typing is well under way.
        QTest::qWaitFor([&] { return field.toPlainText().size() >= 20 || done; }, 10000);
        QTest::qWait(300);
        const qint64 stoppedAt = clock.elapsed();
        TX_keys_interrupt(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 30000));
        typist.join();
        EXPECT_FALSE(typed) << "a stopped text is not typed whole";
        EXPECT_LT(endedAt - stoppedAt, kStopBoundMs);
        std::printf("%s: ended %lld ms after the stop\n", c.name, endedAt - stoppedAt);

        const QString arrived = settledText(field);
        EXPECT_GE(arrived.size(), 20);
        EXPECT_LT(arrived.size(), c.text.size());
        EXPECT_TRUE(c.text.startsWith(arrived))
            << "arrived: " << arrived.right(30).toStdString() << " (" << arrived.size() << ")";
        EXPECT_TRUE(x.keyDown(XK_Shift_L)) << "the held Shift is held again";
        x.press(XK_Shift_L, false);
    }
    // Keys bound for the while are given back once typing has rested.
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.keyboardMap() == mapBefore; }, 15000))
        << "the keyboard map is as it was";
}

TEST_F(TypingStop, WhileInterruptedNothingIsTypedUntilTurnedOff)
{
    TX_keys_interrupt(true);
    EXPECT_FALSE(TX_keys_typeText("nothing", 0));
    TX_keys_interrupt(false);
    bool typed = false;
    std::thread typist([&] { typed = TX_keys_typeText("again", 0); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.toPlainText() == "again"; }, 10000))
        << field.toPlainText().toStdString();
    typist.join();
    EXPECT_TRUE(typed);
}

}  // namespace

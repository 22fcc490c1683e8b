// Key combinations and wheel turns reaching a real Qt window on the X11
// display, and nothing left held on the server afterwards.
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "display.h"
#include "tavix.h"

// After gtest and Qt: Xlib's macros (None, Bool) would clash with their names.
#include <X11/Xlib.h>

namespace {

struct Seen {
    bool press;
    int key;
    Qt::KeyboardModifiers modifiers;
};

class Recorder : public QWidget {
public:
    Recorder()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(200, 200, 400, 300);
        setFocusPolicy(Qt::StrongFocus);
    }
    std::vector<Seen> keys;
    std::vector<int> wheel;  // angle delta y of each wheel event
    std::vector<QPoint> wheelAt;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!e->isAutoRepeat())
            keys.push_back({true, e->key(), e->modifiers()});
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!e->isAutoRepeat())
            keys.push_back({false, e->key(), e->modifiers()});
    }
    void wheelEvent(QWheelEvent* e) override
    {
        wheel.push_back(e->angleDelta().y());
        wheelAt.push_back(e->globalPosition().toPoint());
    }
};

bool anyKeyDown()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return true;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    for (char byte : keys)
        if (byte)
            return true;
    return false;
}

class CombinationsOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.keys.clear();
    }
    Recorder window;
};

TEST_F(CombinationsOnX11, KeysArriveInOrderAndNothingStaysHeld)
{
    using K = Qt::KeyboardModifier;
    struct Case {
        const char* text;
        std::vector<int> keys;       // pressed in this order, released in reverse
        Qt::KeyboardModifiers held;  // while the last key goes down
    };
    const Case cases[] = {
        {"ctrl+shift+s",
         {Qt::Key_Control, Qt::Key_Shift, Qt::Key_S},
         K::ControlModifier | K::ShiftModifier},
        {"Alt+F4", {Qt::Key_Alt, Qt::Key_F4}, K::AltModifier},
        {"ctrl + end", {Qt::Key_Control, Qt::Key_End}, K::ControlModifier},
        {"shift+tab", {Qt::Key_Shift, Qt::Key_Backtab}, K::ShiftModifier},
        {"esc", {Qt::Key_Escape}, Qt::NoModifier},
        {"f12", {Qt::Key_F12}, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window.keys.clear();
        EXPECT_TRUE(TX_keys_hotkey(c.text));
        const std::size_t count = 2 * c.keys.size();
        QTest::qWaitFor([&] { return window.keys.size() >= count; }, 3000);
        QTest::qWait(30);
        std::vector<std::pair<bool, int>> expected, seen;
        for (int key : c.keys)
            expected.push_back({true, key});
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            expected.push_back({false, *it});
        for (const Seen& s : window.keys)
            seen.push_back({s.press, s.key});
        EXPECT_EQ(seen, expected);
        if (window.keys.size() == count)
            EXPECT_EQ(window.keys[c.keys.size() - 1].modifiers, c.held);
        EXPECT_FALSE(anyKeyDown()) << "a key is still down on the server";
    }
    window.keys.clear();
    EXPECT_FALSE(TX_keys_hotkey("ctrl+shift+nosuchkey"));
    QTest::qWait(100);
    EXPECT_TRUE(window.keys.empty()) << "an unknown name presses nothing";
    EXPECT_FALSE(anyKeyDown());
}

TEST_F(CombinationsOnX11, WheelTurnsArriveWithTheirDirectionWhereAsked)
{
    TX_wheel_turnAt(2, 300, 250);
    QTest::qWaitFor([&] { return window.wheel.size() >= 2; }, 3000);
    TX_wheel_turn(-1);
    QTest::qWaitFor([&] { return window.wheel.size() >= 3; }, 3000);
    ASSERT_EQ(window.wheel.size(), 3u);
    EXPECT_GT(window.wheel[0], 0) << "positive turns away from the user";
    EXPECT_GT(window.wheel[1], 0);
    EXPECT_LT(window.wheel[2], 0);
    for (const QPoint& at : window.wheelAt)
        EXPECT_EQ(at, QPoint(300, 250));
}

}  // namespace

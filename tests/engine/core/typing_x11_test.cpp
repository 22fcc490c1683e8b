// Typing into real text fields on the X11 display: a Qt line edit and text
// edit of this process (typed into from another thread, as the studio's run
// thread does) and a GTK entry and text view of a program of their own, under
// the US and the German layout. The keyboard map, the clipboard and the
// modifier keys a user holds are as they were afterwards.
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

#include "display.h"
#include "gtk_field.h"
#include "tavix.h"

// After gtest and Qt: Xlib's macros (None, Bool) would clash with their names.
#include <X11/keysym.h>

#include "x_keyboard_client.h"

namespace {

using XClient = tavix::test::XKeyboardClient;
using tavix::test::GtkField;

bool setLayout(const char* layout)
{
    return QProcess::execute("setxkbmap", {QString::fromLatin1(layout)}) == 0;
}

// Types on a thread of its own while this thread's event loop runs, so that
// the fields of this process take the keys while they are typed.
bool typeFromAnotherThread(const QString& text)
{
    bool typed = false;
    bool done = false;
    const QByteArray bytes = text.toUtf8();
    std::thread typist([&] {
        typed = TX_keys_typeText(bytes.constData(), 0);
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 60000);
    typist.join();
    return typed;
}

struct TypingCase {
    const char* name;
    const char* text;
    bool multiLine;
};

const TypingCase kTexts[] = {
    {"AsciiWithSymbols", "Hello, World! ~`@#$%^&*()_+-=[]{}|\\;:'\",.<>/? 0123456789", false},
    {"AccentedLatin", "Grüße, Ärger, façade, señor, Øre", false},
    {"Chinese", "你好，世界", false},
    {"Emoji", "ok 😀 👍", false},
    {"LinesAndTabs", "first line\n\tindented\r\nlast\tcolumn", true},
};

class TypingOnX11 : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        ASSERT_NE(x.display(), nullptr);
        ASSERT_TRUE(setLayout(GetParam())) << "setxkbmap " << GetParam();
        mapBefore = x.keyboardMap();
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard stays"));
    }
    void TearDown() override
    {
        if (!x.display())
            return;
        // Bound keys linger a few seconds after the last strike, for slow clients.
        QTest::qWaitFor([&] { return x.keyboardMap() == mapBefore; }, 15000);
        EXPECT_EQ(x.keyboardMap(), mapBefore) << "the keyboard map is as it was";
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard stays"));
        setLayout("us");
    }

    XClient x;
    std::vector<KeySym> mapBefore;
};

QString expected(const TypingCase& c)
{
    return QString::fromUtf8(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST_P(TypingOnX11, QtFieldsGetEveryTextExactly)
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 600, 300);
    QLineEdit line(&window);
    line.setGeometry(0, 0, 600, 40);
    QPlainTextEdit multi(&window);
    multi.setGeometry(0, 60, 600, 240);
    multi.setTabChangesFocus(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const TypingCase& c : kTexts) {
        QWidget& field = c.multiLine ? static_cast<QWidget&>(multi) : static_cast<QWidget&>(line);
        line.clear();
        multi.clear();
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 5000)) << c.name;
        EXPECT_TRUE(typeFromAnotherThread(QString::fromUtf8(c.text))) << c.name;
        const auto text = [&] { return c.multiLine ? multi.toPlainText() : line.text(); };
        QTest::qWaitFor([&] { return text() == expected(c); }, 5000);
        EXPECT_EQ(text(), expected(c)) << c.name;
    }
}

// Types the case's text into the emptied field; it arrives exactly.
void typeAndExpect(GtkField& field, const TypingCase& c)
{
    ASSERT_EQ(field.ask("clear"), QString()) << c.name;
    EXPECT_TRUE(TX_keys_typeText(c.text, 0)) << c.name;
    std::optional<QString> got;
    QTest::qWaitFor([&] { return (got = field.ask("text")) == expected(c); }, 20000);
    ASSERT_TRUE(got) << c.name << ": the GTK program does not answer";
    EXPECT_EQ(*got, expected(c)) << c.name;
}

TEST_P(TypingOnX11, GtkFieldsGetEveryTextExactly)
{
    for (const bool multiLine : {false, true}) {
        GtkField field(multiLine);
        ASSERT_TRUE(field.ready()) << "the GTK field did not take the focus";
        for (const TypingCase& c : kTexts) {
            if (c.multiLine != multiLine)
                continue;
            ASSERT_NO_FATAL_FAILURE(typeAndExpect(field, c));
        }
    }
}

// A program slow to read the changed keyboard map (here 0.1 s over each of
// the score of changes a few bound keys make) still gets every character:
// the keys bound for the text stay bound until it has caught up.
TEST_P(TypingOnX11, AProgramSlowToReadTheKeyboardMapGetsEveryText)
{
    GtkField field(false, 0.1);
    ASSERT_TRUE(field.ready()) << "the GTK field did not take the focus";
    for (const TypingCase& c : kTexts) {
        if (c.multiLine || std::string(c.name) == "AsciiWithSymbols")
            continue;
        ASSERT_NO_FATAL_FAILURE(typeAndExpect(field, c));
    }
}

TEST_P(TypingOnX11, HeldModifiersDoNotChangeTheTextAndStayHeld)
{
    QLineEdit line;
    line.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    line.setGeometry(100, 100, 600, 40);
    line.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    line.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&line));
    x.press(XK_Shift_L, true);  // as a user holding Shift
    EXPECT_TRUE(typeFromAnotherThread(QStringLiteral("abc ü")));
    QTest::qWaitFor([&] { return line.text() == QStringLiteral("abc ü"); }, 5000);
    EXPECT_EQ(line.text(), QStringLiteral("abc ü"));
    EXPECT_TRUE(x.keyDown(XK_Shift_L)) << "the held Shift is down again";
    x.press(XK_Shift_L, false);
    EXPECT_FALSE(x.keyDown(XK_Shift_L));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TypingOnX11, ::testing::Values("us", "de"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

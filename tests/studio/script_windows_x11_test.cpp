// The script object `windows` under openbox: titles and RegExps as scripts
// write them.
#include <QProcess>
#include <QJSEngine>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "display.h"
#include "script_harness.h"
#include "tavix.h"
#include "tavix_mgr.h"

using vantor::test::evaluate;

namespace {

TEST(ScriptWindows, FindListAndWaitFromScripts)
{
    TAVIX_REQUIRE_X11();
    QProcess openbox;
    if (!TX_window_list()) {
        openbox.start("openbox", {"--sm-disable"});
        ASSERT_TRUE(openbox.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return TX_window_list() != nullptr; }, 10000));
    }
    QWidget window;
    window.setWindowTitle("Tavix Script Window");
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return TX_window_find("Tavix Script Window", 0) != nullptr; }, 10000));
    EXPECT_EQ(evaluate("var w = windows.find(/^tavix script/i); [w.title, w.width, w.height, "
                       "typeof w.id].join()"),
              "Tavix Script Window,200,100,number");
    EXPECT_EQ(evaluate("windows.find('Script Win').title"), "Tavix Script Window");
    EXPECT_EQ(evaluate("typeof windows.find(/^tavix script/)"), "undefined");
    EXPECT_EQ(
        evaluate("windows.list().some(function (w) { return w.title == 'Tavix Script Window'; })"),
        "true");
    EXPECT_EQ(evaluate("typeof windows.waitFor('Tavix nothing like it', 100)"), "undefined");
    EXPECT_EQ(evaluate("[windows.close(0), windows.activate(-1)].join()"), "false,false");
    if (openbox.state() == QProcess::Running) {
        openbox.terminate();
        openbox.waitForFinished(5000);
    }
}

}  // namespace

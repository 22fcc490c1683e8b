// The studio on sway with XWayland: it starts there (through XWayland, where
// its windows may place themselves), runs a script on Ctrl+F5, and its
// screenshot tool freezes a correct grab of the Wayland desktop.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "probe_layout.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/toplevels.h"
#include "tavix.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;

// The studio's node in sway's tree: the first whose name contains "Lumora".
QJsonObject studioNode(const QJsonObject& node)
{
    if (node.value("name").toString().contains("Lumora"))
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(children).toArray()) {
            const QJsonObject found = studioNode(child.toObject());
            if (!found.isEmpty())
                return found;
        }
    return {};
}

// The node sway gives the keyboard to.
QJsonObject focusedNode(const QJsonObject& node)
{
    if (node.value("focused").toBool())
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(children).toArray()) {
            const QJsonObject found = focusedNode(child.toObject());
            if (!found.isEmpty())
                return found;
        }
    return {};
}

QString describeFocus()
{
    const QJsonObject node =
        focusedNode(QJsonDocument::fromJson(swaymsg({"-r", "-t", "get_tree"})).object());
    return QStringLiteral("keyboard focus on \"%1\" (%2, pid %3, %4x%5)")
        .arg(node.value("name").toString(), node.value("shell").toString())
        .arg(node.value("pid").toInt())
        .arg(node.value("rect").toObject().value("width").toInt())
        .arg(node.value("rect").toObject().value("height").toInt());
}

QJsonObject findStudio()
{
    return studioNode(QJsonDocument::fromJson(swaymsg({"-r", "-t", "get_tree"})).object());
}

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

// `colour` under the overlay's black at alpha 100, within a step of rounding.
bool darkened(unsigned seen, unsigned colour)
{
    for (int shift : {0, 8, 16}) {
        const int expected = int(((colour >> shift) & 0xff) * 155 / 255);
        if (std::abs(int((seen >> shift) & 0xff) - expected) > 2)
            return false;
    }
    return true;
}

void press(std::initializer_list<int> keys)
{
    for (int key : keys)
        TX_cs_keyDown(key);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        TX_cs_keyUp(*it);
}

TEST(StudioOnSway, StartsRunsAScriptAndFreezesACorrectGrab)
{
    TAVIX_REQUIRE_SWAY();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs sway with XWayland (tools/with-sway.sh --xwayland)";
    platform::input();
    ProbeClient probe;
    ASSERT_TRUE(probe.ready());
    const QPoint origin = probe.rect().topLeft();

    QTemporaryDir home;
    const QString marker = home.filePath("ran.txt");
    QFile script(home.filePath("script.js"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("file.append(\"" + marker.toUtf8() + "\", \"ran\");\n");
    script.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("QT_QPA_PLATFORM");
    QProcess studio;
    studio.setProcessEnvironment(environment);
    studio.setProcessChannelMode(QProcess::ForwardedChannels);
    studio.start(QStringLiteral(TAVIX_VANTOR), {script.fileName()});
    struct Stop {
        QProcess& process;
        ~Stop()
        {
            process.kill();
            process.waitForFinished(5000);
        }
    } stop{studio};

    QJsonObject node;
    ASSERT_TRUE(waitUntil(
        [&] {
            node = findStudio();
            return !node.isEmpty() && node.value("visible").toBool();
        },
        20000))
        << "the studio's window did not appear";
    // Through XWayland: the desktop has an X display for it.
    EXPECT_EQ(node.value("shell").toString(), "xwayland");

    ASSERT_TRUE(platform::activateTopLevel("Lumora"));
    QThread::msleep(300);
    press({0x11, 0x74});  // Ctrl+F5: run
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); }, 10000))
        << "the script did not run";

    // The studio hides while a script runs; back again, it takes the keys.
    ASSERT_TRUE(waitUntil([&] { return findStudio().value("visible").toBool(); }, 10000));
    ASSERT_TRUE(platform::activateTopLevel("Lumora"));
    QThread::msleep(300);

    // The pointer out of the way, then Alt+S: the studio hides and the
    // overlay shows the frozen grab, darkened outside the selection.
    platform::input().setCursorPos(1900, 1060);
    press({0x12, 0x53});
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    platform::PixelBuffer grab;
    const bool frozen = waitUntil(
        [&] {
            grab = screen->grab();
            return !grab.isNull()
                && darkened(pixelAt(grab, origin.x() + 10, origin.y() + 10), PROBE_TOP_LEFT);
        },
        10000);
    ASSERT_TRUE(frozen) << "overlay pixel " << std::hex
                        << (grab.isNull() ? 0 : pixelAt(grab, origin.x() + 10, origin.y() + 10));
    const struct {
        int x, y;
    } samples[] = {{10, 10}, {390, 10}, {10, 290}, {390, 290}};
    for (const auto& at : samples)
        EXPECT_TRUE(
            darkened(pixelAt(grab, origin.x() + at.x, origin.y() + at.y), probe_colour(at.x, at.y)))
            << "at " << at.x << "," << at.y << ": " << std::hex
            << pixelAt(grab, origin.x() + at.x, origin.y() + at.y);

    // Escape closes the overlay and the studio comes back. The overlay has
    // the keyboard once sway has focused it (a user sees it first, too).
    const int studioPid = node.value("pid").toInt();
    EXPECT_TRUE(waitUntil(
        [&] {
            const QJsonObject focused =
                focusedNode(QJsonDocument::fromJson(swaymsg({"-r", "-t", "get_tree"})).object());
            return focused.value("pid").toInt() == studioPid
                && !focused.value("name").toString().contains("Lumora");
        },
        5000))
        << describeFocus().toStdString();
    const QString focusBeforeEscape = describeFocus();
    press({0x1B});
    EXPECT_TRUE(waitUntil(
        [&] {
            const platform::PixelBuffer now = screen->grab();
            return !now.isNull()
                && pixelAt(now, origin.x() + 10, origin.y() + 10) == PROBE_TOP_LEFT;
        },
        5000))
        << focusBeforeEscape.toStdString();
    EXPECT_TRUE(waitUntil([&] { return findStudio().value("visible").toBool(); }, 5000));
}

}  // namespace
}  // namespace tavix::test

// The whole kit on a headless sway, and (as gnome_kit_test) on a headless
// Mutter: vantor-run finds a picture and clicks it and waits for one; on sway
// a Qt widget running natively on Wayland receives exact input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QThread>
#include <QWidget>
#include <future>

#include "probe_layout.h"
#include "probe_template.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ScriptRun runScript(const QByteArray& text)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("script.js"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    QProcess process;
    process.start(QStringLiteral(TAVIX_VANTOR_RUN), {file.fileName()});
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class KitOnWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onSway() && !onMutter())
            GTEST_SKIP()
                << "needs the headless sway or mutter of tools/with-sway.sh, with-mutter.sh";
        platform::input();
        probe_ = std::make_unique<ProbeClient>();
        ASSERT_TRUE(probe_->ready());
        probe_->drain();
    }

    std::unique_ptr<ProbeClient> probe_;
};

TEST_F(KitOnWayland, VantorRunFindsAPictureAndClicksItsCentre)
{
    const ScriptRun run = runScript("var found = imagev.mouseLeftClick(\"" + probeTargetDataUrl()
                                    + "\");\nlog.info('clicked ' + found);\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("clicked true")) << run.out.toStdString() << run.err.toStdString();
    const QString centre = QStringLiteral("%1 %2")
                               .arg(PROBE_TARGET_X + PROBE_TARGET_SIZE / 2)
                               .arg(PROBE_TARGET_Y + PROBE_TARGET_SIZE / 2);
    EXPECT_TRUE(probe_->waitFor([&](const QString& line) { return line.endsWith(centre); }))
        << probe_->pending().join(" | ").toStdString();
    EXPECT_TRUE(probe_->waitForLine("button left down"));
    EXPECT_TRUE(probe_->waitForLine("button left up"));
    // The run's backend is the session's, said once.
    EXPECT_EQ(run.err.count(onMutter() ? "Backend gnome:" : "Backend wlroots:"), 1)
        << run.err.toStdString();
}

// 40x40 pixels across the border of the probe's top quadrants, the left one
// toggled: on the screen only after the probe's first left click.
QByteArray toggledBorderDataUrl()
{
    QImage image(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, 0xff000000u | (x < 20 ? PROBE_TOGGLED : PROBE_TOP_RIGHT));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

TEST_F(KitOnWayland, VantorRunWaitsForAPictureThatComesLater)
{
    probe_.reset();
    probe_ = std::make_unique<ProbeClient>(QStringLiteral("tavix probe"),
                                           QStringList{QStringLiteral("toggle")});
    ASSERT_TRUE(probe_->ready());
    QTemporaryDir dir;
    const QString waiting = dir.filePath(QStringLiteral("waiting"));
    std::future<ScriptRun> run = std::async(std::launch::async, [&] {
        return runScript("file.write(\"" + waiting.toUtf8() + "\", \"now\");\n"
                         "var m = imagev.waitFor(\"" + toggledBorderDataUrl()
                         + "\", 15000);\nlog.info(m ? 'found ' + m.x + ',' + m.y : 'none');\n");
    });
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(waiting) && clock.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(waiting)) << "the script did not start";
    // The script is waiting now; the click makes the picture.
    const QPoint origin = probe_->rect().topLeft();
    TX_cs_mouseLeftClick(origin.x() + 50, origin.y() + 50);
    EXPECT_TRUE(probe_->waitForLine(QStringLiteral("repainted toggled")))
        << probe_->pending().join(" | ").toStdString();
    const ScriptRun result = run.get();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QPoint centre = origin + QPoint(PROBE_WIDTH / 2, 20);
    EXPECT_TRUE(result.out.contains(QStringLiteral("found %1,%2").arg(centre.x()).arg(centre.y())))
        << result.out.toStdString() << result.err.toStdString();
}

TEST_F(KitOnWayland, MissingPictureIsReportedNotClicked)
{
    QImage other(30, 30, QImage::Format_RGB32);
    other.fill(0xff123456);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    other.save(&buffer, "PNG");
    const ScriptRun run =
        runScript("log.info('clicked ' + imagev.mouseLeftClick(\"data:image/png;base64,"
                  + png.toBase64() + "\"));\n");
    EXPECT_TRUE(run.out.contains("clicked false")) << run.out.toStdString();
    EXPECT_FALSE(probe_->waitForLine("button left down", 300));
}

// A widget that writes down what Qt delivers to it.
class InputWidget : public QWidget {
public:
    InputWidget()
    {
        setFixedSize(300, 200);
        // A colour of its own, to see in grabs when sway has placed it.
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0x30, 0x60, 0xa0));
        setPalette(colours);
        setAutoFillBackground(true);
    }
    QStringList events;
    QString text;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        events << QStringLiteral("press %1 %2 %3")
                      .arg(int(event->button()))
                      .arg(event->x())
                      .arg(event->y());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        events << QStringLiteral("wheel %1").arg(event->angleDelta().y());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt
            || event->key() == Qt::Key_Shift || event->key() == Qt::Key_Meta)
            return;
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            events << QStringLiteral("key %1 %2").arg(event->key()).arg(int(event->modifiers()));
        else
            text += event->text();
    }
};

TEST(QtOnSway, WidgetReceivesExactInput)
{
    TAVIX_REQUIRE_SWAY();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    platform::input();
    QGuiApplication::setDesktopFileName(QStringLiteral("tavix-qt-probe"));
    InputWidget widget;
    widget.show();
    QRect place;
    ASSERT_TRUE(waitUntil(
        [&] {
            place = swayWindowRect(QStringLiteral("tavix-qt-probe"));
            return place.topLeft() == QPoint(700, 300) && place.width() == 300;
        },
        5000))
        << "window at " << place.x() << "," << place.y();
    ASSERT_TRUE(waitUntil([&] { return widget.isActiveWindow(); }));
    // sway floats a new window a frame after showing it tiled: input goes
    // where the grab shows it.
    platform::input().setCursorPos(1919, 1079);
    const auto pixel = [](const platform::PixelBuffer& grab, int x, int y) {
        const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
        return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            const platform::PixelBuffer grab = platform::screen()->grab();
            return !grab.isNull() && pixel(grab, 700, 300) == 0x3060a0u
                && pixel(grab, 699, 300) != 0x3060a0u && pixel(grab, 999, 499) == 0x3060a0u;
        },
        5000))
        << "the widget is not shown at its place";

    const auto click = [&](int x, int y, std::uint32_t down, std::uint32_t up) {
        platform::input().setCursorPos(place.x() + x, place.y() + y);
        platform::input().mouseEvent(down, 0, 0, 0, 0);
        platform::input().mouseEvent(up, 0, 0, 0, 0);
    };
    click(10, 20, platform::mouse::kLeftDown, platform::mouse::kLeftUp);
    click(299, 199, platform::mouse::kRightDown, platform::mouse::kRightUp);
    click(150, 100, platform::mouse::kMiddleDown, platform::mouse::kMiddleUp);
    platform::input().mouseEvent(platform::mouse::kWheel, 0, 0, 120, 0);
    ASSERT_TRUE(waitUntil([&] { return widget.events.size() >= 4; }))
        << widget.events.join(" | ").toStdString();
    EXPECT_EQ(widget.events.mid(0, 4),
              QStringList({QStringLiteral("press %1 10 20").arg(int(Qt::LeftButton)),
                           QStringLiteral("press %1 299 199").arg(int(Qt::RightButton)),
                           QStringLiteral("press %1 150 100").arg(int(Qt::MiddleButton)),
                           QStringLiteral("wheel 120")}));

    widget.events.clear();
    TX_cs_keyDown(0x11);
    TX_cs_keyDown(0x12);
    TX_cs_keyPress(0x53);
    TX_cs_keyUp(0x12);
    TX_cs_keyUp(0x11);
    ASSERT_TRUE(waitUntil([&] { return !widget.events.isEmpty(); }));
    EXPECT_EQ(widget.events.first(),
              QStringLiteral("key %1 %2")
                  .arg(int(Qt::Key_S))
                  .arg(int(Qt::ControlModifier | Qt::AltModifier)));

    const QString typed = QStringLiteral("Qt on Wayland: 你好，世界 ✓");
    EXPECT_TRUE(typeUtf8(typed.toStdString()));
    EXPECT_TRUE(waitUntil([&] { return widget.text.size() >= typed.size(); }));
    EXPECT_EQ(widget.text.toStdString(), typed.toStdString());
}

}  // namespace
}  // namespace tavix::test

// Faults of the GNOME backend on a headless Mutter of its own per case
// (tools/with-mutter.sh): Mutter stopped under a run, a session bus without
// its service, a service that refuses the session, no bus at all. Each ends
// in a clear failure with a log line, within a second, never a hang.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace tavix::test {
namespace {

struct MutterRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `command` inside with-mutter.sh with `set` added to the environment.
MutterRun inMutter(const QStringList& command, const QStringList& set = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name :
         {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "TAVIX_BACKEND", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral(TAVIX_SOURCE_TOOLS "/with-mutter.sh")};
    if (!set.isEmpty())
        arguments << QStringLiteral("env") << set;
    arguments << command;
    process.start(QStringLiteral("bash"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

#define SKIP_WITHOUT_MUTTER(run)                                                \
    do {                                                                        \
        if ((run).exitCode == 77)                                               \
            GTEST_SKIP() << "mutter, PipeWire or WirePlumber is not installed"; \
    } while (0)

TEST(GnomeFaults, MutterStoppedUnderARunFailsEveryCallWithinASecond)
{
    for (const char* signal : {"TERM", "KILL", "STOP"}) {
        SCOPED_TRACE(signal);
        const MutterRun run =
            inMutter({QStringLiteral(TAVIX_GNOME_FAULT), QString::fromLatin1(signal)});
        SKIP_WITHOUT_MUTTER(run);
        ASSERT_TRUE(run.out.contains("before grab OK"))
            << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QRegularExpression line(QStringLiteral("^call (\\w+) (\\d+) ?(\\S*)$"),
                                      QRegularExpression::MultilineOption);
        int calls = 0;
        for (auto match = line.globalMatch(run.out); match.hasNext();) {
            const QRegularExpressionMatch call = match.next();
            ++calls;
            EXPECT_LT(call.captured(2).toInt(), 1000) << call.captured(0).toStdString();
            // A hung compositor's last frame is no grab either.
            if (call.captured(1) == "grab")
                EXPECT_EQ(call.captured(3), "NULL") << call.captured(0).toStdString();
            if (call.captured(1) == "type")
                EXPECT_EQ(call.captured(3), "0") << call.captured(0).toStdString();
        }
        EXPECT_EQ(calls, 15) << run.out.toStdString();
        // Every kind of failure is said in the log.
        EXPECT_TRUE(run.err.contains("GNOME: NotifyPointerMotionAbsolute"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("GNOME: NotifyPointerButton")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("GNOME: NotifyKeyboardKeycode")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("GNOME: no grab")) << run.err.toStdString();
        // Killed, Mutter leaves the bus; on TERM Mutter 43 stops answering
        // first, as a stopped one does.
        if (QLatin1String(signal) == QLatin1String("KILL"))
            EXPECT_TRUE(run.err.contains("the remote-desktop session has ended"))
                << run.err.toStdString();
        else
            EXPECT_TRUE(run.err.contains("Mutter does not answer")) << run.err.toStdString();
    }
}

TEST(GnomeFaults, ABusWithoutTheServiceIsRefused)
{
    // A session bus of its own, without Mutter, beside Mutter's Wayland display.
    const MutterRun run = inMutter({"dbus-run-session", "--", TAVIX_BACKEND_CHOICE});
    SKIP_WITHOUT_MUTTER(run);
    EXPECT_TRUE(run.out.contains("backend none")) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("grab none")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("lacks") || run.err.contains("offers no wlroots"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the session bus has no org.gnome.Mutter.RemoteDesktop"))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count("No input injection available"), 1) << run.err.toStdString();

    const MutterRun forced =
        inMutter({"dbus-run-session", "--", TAVIX_BACKEND_CHOICE}, {"TAVIX_BACKEND=gnome"});
    EXPECT_TRUE(forced.out.contains("backend none")) << forced.out.toStdString();
    EXPECT_TRUE(forced.err.contains(
        "TAVIX_BACKEND=gnome, but the session bus has no org.gnome.Mutter.RemoteDesktop"))
        << forced.err.toStdString();
}

TEST(GnomeFaults, NoBusIsRefused)
{
    const MutterRun run = inMutter({TAVIX_BACKEND_CHOICE},
                                   {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tavix-bus"});
    SKIP_WITHOUT_MUTTER(run);
    EXPECT_TRUE(run.out.contains("backend none")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("no session bus answers")) << run.err.toStdString();
}

TEST(GnomeFaults, ARefusedSessionIsSaidWithMuttersReason)
{
    const QString script =
        QStringLiteral("/usr/bin/python3 '" TAVIX_REFUSING_MUTTER
                       "' > \"$TAVIX_MUTTER_DIR/fake.out\" &"
                       " for i in $(seq 1 100); do grep -q ready \"$TAVIX_MUTTER_DIR/fake.out\" && "
                       "break; sleep 0.05; done;"
                       " '" TAVIX_BACKEND_CHOICE "'; kill %1");
    const MutterRun run = inMutter({"dbus-run-session", "--", "bash", "-c", script});
    SKIP_WITHOUT_MUTTER(run);
    // Chosen by what the bus offers, then refused when the session is asked for.
    EXPECT_TRUE(run.out.contains("backend gnome"))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("grab none")) << run.out.toStdString();
    EXPECT_TRUE(
        run.err.contains("GNOME: no remote-desktop session: org.gnome.Mutter.RemoteDesktop"
                         " refused a session"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("AccessDenied")) << run.err.toStdString();
    EXPECT_EQ(run.err.count("No input injection available"), 1) << run.err.toStdString();
}

}  // namespace
}  // namespace tavix::test

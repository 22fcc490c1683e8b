// The choice of backend: the decision as a table of what sessions offer, and
// the real thing on sway with XWayland, on Mutter, on Xvfb alone and on nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "tavix/platform/session.h"

namespace tavix::test {
namespace {

using platform::Backend;
using platform::SessionFacts;

SessionFacts facts(const char* forced, bool wayland, bool wlroots, bool x11, bool xwayland)
{
    SessionFacts result;
    result.forced = forced;
    result.waylandDisplay = wayland ? "wayland-1" : "";
    result.waylandReachable = wayland;
    result.waylandHasWlroots = wlroots;
    result.x11Display = x11 ? ":1" : "";
    result.x11Reachable = x11;
    result.x11IsXWayland = xwayland;
    return result;
}

TEST(BackendChoice, DecidesByWhatTheSessionOffers)
{
    const struct {
        SessionFacts facts;
        Backend expected;
        const char* reasonPart;
    } cases[] = {
        {facts("", true, true, true, true), Backend::Wlroots, "wlroots"},
        {facts("", true, true, false, false), Backend::Wlroots, "wlroots"},
        {facts("", false, false, true, false), Backend::X11, "X display :1"},
        // A Wayland compositor without the wlroots protocols (GNOME, KDE):
        // its XWayland would act on nothing.
        {facts("", true, false, true, true), Backend::None, "XWayland"},
        {facts("", true, false, false, false), Backend::None, "no wlroots"},
        // A real X server beside a Wayland display that cannot serve us.
        {facts("", true, false, true, false), Backend::X11, "not XWayland"},
        {facts("", false, false, true, true), Backend::None, "XWayland"},
        {facts("", false, false, false, false), Backend::None, "no display"},
        {facts("x11", true, true, true, true), Backend::X11, "TAVIX_BACKEND=x11"},
        {facts("x11", true, true, false, false), Backend::None, "no X display"},
        {facts("wlroots", false, false, true, false), Backend::None, "no Wayland display"},
        {facts("wlroots", true, false, true, false), Backend::None, "offers no wlroots"},
        {facts("wlroots", true, true, true, false), Backend::Wlroots, "TAVIX_BACKEND=wlroots"},
        {facts("none", true, true, true, false), Backend::None, "TAVIX_BACKEND=none"},
        {facts("kde", true, true, true, false), Backend::None, "names no backend"},
    };
    for (const auto& c : cases) {
        const platform::BackendChoice choice = platform::chooseBackend(c.facts);
        EXPECT_EQ(choice.backend, c.expected) << choice.reason;
        EXPECT_NE(choice.reason.find(c.reasonPart), std::string::npos)
            << choice.reason << " lacks " << c.reasonPart;
    }
}

// A Wayland display without the wlroots globals (or with them), and what the
// session bus offers.
SessionFacts busFacts(const char* forced, bool wlroots, bool bus, bool mutter, bool x11 = false)
{
    SessionFacts result = facts(forced, true, wlroots, x11, x11);
    result.sessionBusReachable = bus;
    result.sessionBusProblem = bus ? "" : "Could not connect: No such file or directory";
    result.gnomeRemoteDesktop = bus && mutter;
    return result;
}

TEST(BackendChoice, GnomeByMuttersRemoteDesktopOnTheBus)
{
    const struct {
        SessionFacts facts;
        Backend expected;
        const char* reasonPart;
    } cases[] = {
        {busFacts("", false, true, true), Backend::Gnome, "Mutter's remote-desktop interface"},
        // GNOME with XWayland: still Mutter's interface, never X calls.
        {busFacts("", false, true, true, true), Backend::Gnome, "lacks the wlroots protocols"},
        // wlroots protocols come first where a compositor offers both.
        {busFacts("", true, true, true), Backend::Wlroots, "wlroots"},
        {busFacts("", false, true, false), Backend::None,
         "the session bus has no org.gnome.Mutter.RemoteDesktop"},
        {busFacts("", false, false, false), Backend::None, "no session bus answers (Could not"},
        {busFacts("gnome", false, true, true), Backend::Gnome, "TAVIX_BACKEND=gnome"},
        {busFacts("gnome", true, true, true), Backend::Gnome, "TAVIX_BACKEND=gnome"},
        {busFacts("gnome", false, true, false), Backend::None,
         "TAVIX_BACKEND=gnome, but the session bus has no org.gnome.Mutter.RemoteDesktop"},
        {busFacts("gnome", false, false, false), Backend::None,
         "TAVIX_BACKEND=gnome, but no session bus answers"},
        {busFacts("wlroots", false, true, true), Backend::None, "offers no wlroots"},
    };
    for (const auto& c : cases) {
        const platform::BackendChoice choice = platform::chooseBackend(c.facts);
        EXPECT_EQ(choice.backend, c.expected) << choice.reason;
        EXPECT_NE(choice.reason.find(c.reasonPart), std::string::npos)
            << choice.reason << " lacks " << c.reasonPart;
    }
    EXPECT_STREQ(platform::backendName(Backend::Gnome), "gnome");
    EXPECT_STREQ(platform::qtPlatformFor(Backend::Gnome), "wayland");
    EXPECT_TRUE(platform::isWaylandBackend(Backend::Gnome));
    EXPECT_FALSE(platform::isWaylandBackend(Backend::X11));
}

struct ChoiceRun {
    QString out;
    QString err;
};

// Runs the choice program in `wrapper` (with-sway.sh, with-xvfb.sh or nothing)
// with `environment` changes.
ChoiceRun runChoice(const QStringList& wrapper, const QStringList& set, const QStringList& unset)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset)
        environment.remove(name);
    for (const QString& pair : set)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    QStringList arguments = wrapper;
    arguments << QStringLiteral(TAVIX_BACKEND_CHOICE);
    const QString program = arguments.takeFirst();
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString tool(const char* name)
{
    return QStringLiteral(TAVIX_SOURCE_TOOLS "/") + name;
}

const QStringList kSessionVariables = {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "TAVIX_BACKEND"};

TEST(BackendChoice, SwayWithXWaylandGetsWlroots)
{
    const ChoiceRun run =
        runChoice({"bash", tool("with-sway.sh"), "--xwayland"}, {}, kSessionVariables);
    if (run.out.isEmpty() && run.err.contains("not installed"))
        GTEST_SKIP() << "sway is not installed";
    EXPECT_TRUE(run.out.contains("backend wlroots"))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("grab 1920x1080")) << run.out.toStdString();
    // The choice is logged once, with its reason.
    EXPECT_EQ(run.err.count("Backend wlroots:"), 1) << run.err.toStdString();

    const ChoiceRun forced =
        runChoice({"bash", tool("with-sway.sh"), "--xwayland"}, {"TAVIX_BACKEND=x11"}, {"DISPLAY"});
    EXPECT_TRUE(forced.out.contains("backend x11"))
        << forced.out.toStdString() << forced.err.toStdString();
    EXPECT_TRUE(forced.err.contains("TAVIX_BACKEND=x11")) << forced.err.toStdString();
}

TEST(BackendChoice, MutterGetsGnome)
{
    const ChoiceRun run = runChoice({"bash", tool("with-mutter.sh")}, {}, kSessionVariables);
    if (run.out.isEmpty() && run.err.contains("not installed"))
        GTEST_SKIP() << "mutter is not installed";
    EXPECT_TRUE(run.out.contains("backend gnome"))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("grab 1920x1080")) << run.out.toStdString();
    EXPECT_EQ(run.err.count("Backend gnome:"), 1) << run.err.toStdString();
}

TEST(BackendChoice, XvfbAloneGetsX11)
{
    const ChoiceRun run = runChoice({"bash", tool("with-xvfb.sh")}, {}, kSessionVariables);
    EXPECT_TRUE(run.out.contains("backend x11")) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("grab 1920x1080")) << run.out.toStdString();

    const ChoiceRun forced =
        runChoice({"bash", tool("with-xvfb.sh")}, {"TAVIX_BACKEND=wlroots"}, kSessionVariables);
    EXPECT_TRUE(forced.out.contains("backend none")) << forced.out.toStdString();
    EXPECT_TRUE(forced.err.contains("no Wayland display")) << forced.err.toStdString();
}

TEST(BackendChoice, NeitherIsRefusedWithTheReason)
{
    const ChoiceRun run = runChoice({}, {}, kSessionVariables);
    EXPECT_TRUE(run.out.contains("backend none")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("grab none")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("Backend none: no display")) << run.err.toStdString();
    // Screen-bound calls say why once.
    EXPECT_EQ(run.err.count("No input injection available"), 1) << run.err.toStdString();
}

}  // namespace
}  // namespace tavix::test

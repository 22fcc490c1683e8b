// The GNOME backend on a headless Mutter (tools/bench.sh runs it through
// tools/with-mutter.sh inside a private Xvfb, whose display it names in
// TAVIX_BENCH_X11_DISPLAY):
// - a grab of the whole 1920x1080 monitor from the kept PipeWire frame,
//   median of 20, against the X11 backend's MIT-SHM grab of the same size on
//   the Xvfb, in the same run (ratio gnome / x11);
// - the time from a screen change (the probe client has drawn a new colour
//   after a click) to the first grab that shows it, and from the click.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/platform/wayland/probe_layout.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"
#include "x11/x11_connection.h"
#include "x11/x11_shm_screen.h"

namespace {

namespace platform = tavix::platform;
using Clock = std::chrono::steady_clock;

constexpr int kSamples = 20;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool onGnome(benchmark::State& state)
{
    if (platform::sessionBackend().backend == platform::Backend::Gnome && platform::screen())
        return true;
    state.SkipWithError("needs Mutter (run through tools/with-mutter.sh)");
    return false;
}

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

void BM_GnomeGrabVsX11Shm(benchmark::State& state)
{
    if (!onGnome(state))
        return;
    platform::x11::Connection* connection = platform::x11::Connection::instance();
    std::unique_ptr<platform::x11::ShmScreen> x11 =
        connection ? platform::x11::ShmScreen::create(*connection) : nullptr;
    if (!x11) {
        state.SkipWithError("no X display for the MIT-SHM floor (TAVIX_BENCH_X11_DISPLAY)");
        return;
    }
    platform::ScreenBackend* screen = platform::screen();
    screen->grab();
    x11->grab({});
    for (auto _ : state) {
        std::vector<double> gnome, shm;
        for (int i = 0; i < kSamples; ++i) {
            auto start = Clock::now();
            const platform::PixelBuffer a = screen->grab();
            gnome.push_back(msSince(start));
            start = Clock::now();
            const platform::PixelBuffer b = x11->grab({});
            shm.push_back(msSince(start));
            if (a.width != b.width || a.height != b.height) {
                state.SkipWithError("the two grabs differ in size");
                return;
            }
        }
        state.counters["gnome_ms"] = median(gnome);
        state.counters["x11_shm_ms"] = median(shm);
        state.counters["ratio"] = median(gnome) / median(shm);
    }
}
BENCHMARK(BM_GnomeGrabVsX11Shm)->Iterations(1)->Unit(benchmark::kMillisecond);

// The probe client in toggle mode as a child whose standard output we read.
struct Probe {
    int out = -1;
    pid_t pid = -1;
    std::string buffer;

    bool start()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        char program[] = TAVIX_PROBE_CLIENT;
        char title[] = "tavix probe";
        char toggle[] = "toggle";
        char* arguments[] = {program, title, toggle, nullptr};
        const int failed = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        out = ends[0];
        return failed == 0;
    }
    ~Probe()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }
    bool waitFor(const std::string& wanted, int timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            std::size_t end;
            while ((end = buffer.find('\n')) != std::string::npos) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                if (line.rfind(wanted, 0) == 0)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd watched{out, POLLIN, 0};
            if (left.count() <= 0 || poll(&watched, 1, int(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = read(out, chunk, sizeof chunk);
            if (got <= 0)
                return false;
            buffer.append(chunk, std::size_t(got));
        }
    }
};

// Where the probe's window is in a grab (Mutter places windows itself).
bool findProbe(const platform::PixelBuffer& grab, int* ox, int* oy)
{
    for (int y = 0; y + PROBE_HEIGHT <= grab.height; ++y)
        for (int x = 0; x + PROBE_WIDTH <= grab.width; ++x)
            if (pixelAt(grab, x, y) == PROBE_TOP_LEFT
                && (x == 0 || pixelAt(grab, x - 1, y) != PROBE_TOP_LEFT)
                && (y == 0 || pixelAt(grab, x, y - 1) != PROBE_TOP_LEFT)
                && pixelAt(grab, x + PROBE_WIDTH - 1, y + PROBE_HEIGHT - 1) == PROBE_BOTTOM_RIGHT) {
                *ox = x;
                *oy = y;
                return true;
            }
    return false;
}

void BM_ChangeToGrab(benchmark::State& state)
{
    if (!onGnome(state))
        return;
    platform::input();
    Probe probe;
    if (!probe.start() || !probe.waitFor("ready", 5000)) {
        state.SkipWithError("the probe client did not start");
        return;
    }
    platform::ScreenBackend* screen = platform::screen();
    int ox = -1, oy = -1;
    const auto placed = Clock::now() + std::chrono::seconds(5);
    while (!findProbe(screen->grab(), &ox, &oy) && Clock::now() < placed)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ox < 0) {
        state.SkipWithError("the probe's window does not show");
        return;
    }
    platform::input().setCursorPos(ox + 20, oy + 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const platform::Rect corner{ox + 10, oy + 10, 1, 1};
    for (auto _ : state) {
        std::vector<double> fromChange, fromClick;
        bool toggled = false;
        for (int i = 0; i < kSamples; ++i) {
            toggled = !toggled;
            const unsigned expected = toggled ? PROBE_TOGGLED : PROBE_TOP_LEFT;
            const auto click = Clock::now();
            platform::input().mouseEvent(platform::mouse::kLeftDown, 0, 0, 0, 0);
            platform::input().mouseEvent(platform::mouse::kLeftUp, 0, 0, 0, 0);
            if (!probe.waitFor("repainted", 2000)) {
                state.SkipWithError("the probe did not repaint");
                return;
            }
            const auto change = Clock::now();
            while (pixelAt(screen->grab(corner), 0, 0) != expected && msSince(change) < 2000) {
            }
            fromChange.push_back(msSince(change));
            fromClick.push_back(msSince(click));
        }
        state.counters["change_to_grab_ms"] = median(fromChange);
        state.counters["change_to_grab_min_ms"] =
            *std::min_element(fromChange.begin(), fromChange.end());
        state.counters["click_to_grab_ms"] = median(fromClick);
    }
}
BENCHMARK(BM_ChangeToGrab)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The X11 floor's display: with-mutter.sh unsets DISPLAY for its command.
    if (const char* x11 = std::getenv("TAVIX_BENCH_X11_DISPLAY"))
        setenv("DISPLAY", x11, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// windows.list() with 30 windows managed by openbox (started here when no
// window manager runs), next to one X server round trip as the floor.
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tavix.h"

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace {

constexpr int kWindows = 30;

void windowList(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const char* list = TX_window_list();
        if (!list) {
            state.SkipWithError("no window manager");
            break;
        }
        bytes = std::strlen(list);
    }
    state.counters["json_bytes"] = double(bytes);
}

// The floor: one request and its reply on a connection of our own.
void roundTrip(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
    }
    XCloseDisplay(display);
}

BENCHMARK(windowList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(roundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    TX_api_initialize();
    QProcess openbox;
    if (!TX_window_list()) {
        openbox.start("openbox", {"--sm-disable"});
        if (!openbox.waitForStarted(10000)
            || !QTest::qWaitFor([] { return TX_window_list() != nullptr; }, 10000)) {
            std::fprintf(stderr, "windows_bench: openbox did not start\n");
            return 1;
        }
    }
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < kWindows; ++i) {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Tavix bench window %1").arg(i));
        window->resize(200, 120);
        window->show();
        windows.push_back(std::move(window));
    }
    const bool listed = QTest::qWaitFor(
        [] {
            return TX_window_find("Tavix bench window 29", 0)
                && TX_window_find("Tavix bench window 0", 0);
        },
        20000);
    if (!listed) {
        std::fprintf(stderr, "windows_bench: the windows were not listed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    windows.clear();
    if (openbox.state() == QProcess::Running) {
        openbox.terminate();
        openbox.waitForFinished(5000);
    }
    return 0;
}

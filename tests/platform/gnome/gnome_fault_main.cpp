// tavix-gnome-fault SIGNAL: on with-mutter.sh's compositor, grabs and moves
// once, then sends SIGNAL (TERM, KILL or STOP) to Mutter (TAVIX_MUTTER_PID)
// and makes every kind of call three times, printing one line per call:
//   before grab OK|NULL
//   call NAME MILLISECONDS [OK|NULL|N]
// The platform layer's log lines go to standard error.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"
#include "tavix/platform/typing.h"

namespace {

namespace platform = tavix::platform;

void timed(const char* name, const std::function<std::string()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string result = call();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("call %s %lld %s\n", name, static_cast<long long>(ms), result.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* pidText = std::getenv("TAVIX_MUTTER_PID");
    if (argc < 2 || !pidText)
        return 2;
    const int signal = std::strcmp(argv[1], "KILL") == 0 ? SIGKILL
        : std::strcmp(argv[1], "STOP") == 0              ? SIGSTOP
                                                         : SIGTERM;
    platform::ScreenBackend* screen = platform::screen();
    platform::InputBackend& input = platform::input();
    input.setCursorPos(5, 5);
    const bool grabbed = screen && !screen->grab().isNull();
    std::printf("before grab %s\n", grabbed ? "OK" : "NULL");
    std::fflush(stdout);
    if (!grabbed)
        return 1;
    kill(pid_t(std::atoi(pidText)), signal);
    const std::vector<platform::typing::Unit> text = platform::typing::units(U"ok");
    for (int round = 0; round < 3; ++round) {
        timed("move", [&] {
            input.setCursorPos(100 + round, 100);
            return std::string();
        });
        timed("click", [&] {
            input.mouseEvent(platform::mouse::kLeftDown | platform::mouse::kLeftUp, 0, 0, 0, 0);
            return std::string();
        });
        timed("key", [&] {
            input.keybdEvent(0x41, 0, 0, 0);
            input.keybdEvent(0x41, 0, platform::key::kKeyUp, 0);
            return std::string();
        });
        timed("type", [&] { return std::to_string(input.typeText(text, 0)); });
        timed("grab",
              [&] { return screen->grab().isNull() ? std::string("NULL") : std::string("OK"); });
    }
    if (signal == SIGSTOP)
        kill(pid_t(std::atoi(pidText)), SIGCONT);
    return 0;
}

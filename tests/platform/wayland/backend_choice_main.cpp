// tavix-backend-choice: prints the backend this session gets ("backend NAME"),
// then tries one grab ("grab WIDTHxHEIGHT" or "grab none") and one pointer
// move; the platform layer's log lines go to standard error.
#include <cstdio>

#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"

int main()
{
    namespace platform = tavix::platform;
    const platform::BackendChoice& choice = platform::sessionBackend();
    std::printf("backend %s\n", platform::backendName(choice.backend));
    platform::ScreenBackend* screen = platform::screen();
    const platform::PixelBuffer grab = screen ? screen->grab() : platform::PixelBuffer{};
    if (grab.isNull())
        std::printf("grab none\n");
    else
        std::printf("grab %dx%d\n", grab.width, grab.height);
    platform::input().setCursorPos(10, 10);
    return 0;
}

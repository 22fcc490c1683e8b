// The desktop's windows on Windows: EnumWindows for the list (the windows a
// task bar shows), SetForegroundWindow with the foreground-lock handling,
// MoveWindow for places and sizes, ShowWindow to minimise and maximise and a
// posted WM_CLOSE to close.
#include <windows.h>

#include <chrono>
#include <functional>

#include "tavix/platform/desktop_windows.h"
#include "tavix/platform/log.h"
#include "win_backend.h"

namespace tavix::platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kConfirmTime = std::chrono::milliseconds(1000);

// Windows of the task bar: visible (or minimised), not tool windows, and
// without an owner unless they ask for a task-bar button.
bool listed(HWND window)
{
    if (!IsWindowVisible(window))
        return false;
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW)
        return false;
    return GetWindow(window, GW_OWNER) == nullptr || (exStyle & WS_EX_APPWINDOW);
}

BOOL CALLBACK collect(HWND window, LPARAM list)
{
    if (listed(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::optional<WindowInfo> describe(HWND window, HWND foreground)
{
    WindowInfo info;
    info.id = std::uint64_t(reinterpret_cast<std::uintptr_t>(window));
    wchar_t title[1024] = {};
    GetWindowTextW(window, title, int(std::size(title)));
    info.title = windows::toUtf8(title);
    wchar_t className[256] = {};
    if (GetClassNameW(window, className, int(std::size(className))))
        info.className = windows::toUtf8(className);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    info.pid = pid;
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin))
        return std::nullopt;
    info.x = origin.x;
    info.y = origin.y;
    info.width = client.right - client.left;
    info.height = client.bottom - client.top;
    info.active = window == foreground;
    info.minimized = IsIconic(window) != FALSE;
    return info;
}

// Serves this thread's own windows while a call waits for them.
void pumpOwnMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class WinDesktopWindows : public DesktopWindows {
public:
    std::optional<std::vector<WindowInfo>> list() override
    {
        std::vector<HWND> handles;
        if (!EnumWindows(collect, reinterpret_cast<LPARAM>(&handles))) {
            logLine("windows: EnumWindows failed: " + windows::errorText(GetLastError()));
            return std::nullopt;
        }
        const HWND foreground = GetForegroundWindow();
        std::vector<WindowInfo> windowsFound;
        for (HWND handle : handles) {
            if (std::optional<WindowInfo> info = describe(handle, foreground))
                windowsFound.push_back(std::move(*info));
        }
        return windowsFound;
    }

    std::optional<WindowInfo> active() override
    {
        const HWND foreground = GetForegroundWindow();
        if (!foreground)
            return std::nullopt;
        return describe(foreground, foreground);
    }

    bool activate(std::uint64_t id) override
    {
        return act(
            id, "activate",
            [](HWND window) {
                if (IsIconic(window))
                    ShowWindow(window, SW_RESTORE);
                // The foreground lock lets only the foreground's own thread hand
                // the foreground on: share its input state while asking.
                const DWORD own = GetCurrentThreadId();
                const HWND foreground = GetForegroundWindow();
                const DWORD theirs = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
                const bool attached =
                    theirs && theirs != own && AttachThreadInput(own, theirs, TRUE);
                BringWindowToTop(window);
                const bool done = SetForegroundWindow(window) != FALSE;
                if (attached)
                    AttachThreadInput(own, theirs, FALSE);
                return done || GetForegroundWindow() == window;
            },
            [](HWND window) { return GetForegroundWindow() == window; });
    }

    bool move(std::uint64_t id, int x, int y) override
    {
        return act(
            id, "move",
            [x, y](HWND window) {
                restoreIfNeeded(window);
                RECT outer{};
                POINT origin{0, 0};
                if (!GetWindowRect(window, &outer) || !ClientToScreen(window, &origin))
                    return false;
                // The client area's place: the frame keeps its offset from it.
                return MoveWindow(window, x - (origin.x - outer.left), y - (origin.y - outer.top),
                                  outer.right - outer.left, outer.bottom - outer.top, TRUE)
                    != FALSE;
            },
            [x, y](HWND window) {
                POINT origin{0, 0};
                return ClientToScreen(window, &origin) && origin.x == x && origin.y == y;
            });
    }

    bool resize(std::uint64_t id, int width, int height) override
    {
        if (width <= 0 || height <= 0) {
            logLine("windows.resize: width and height must be positive");
            return false;
        }
        return act(
            id, "resize",
            [width, height](HWND window) {
                restoreIfNeeded(window);
                RECT outer{}, client{};
                if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client))
                    return false;
                const int frameWidth = (outer.right - outer.left) - client.right;
                const int frameHeight = (outer.bottom - outer.top) - client.bottom;
                return MoveWindow(window, outer.left, outer.top, width + frameWidth,
                                  height + frameHeight, TRUE)
                    != FALSE;
            },
            [width, height](HWND window) {
                RECT client{};
                return GetClientRect(window, &client) && client.right == width
                    && client.bottom == height;
            });
    }

    bool minimize(std::uint64_t id) override
    {
        return act(
            id, "minimize",
            [](HWND window) {
                ShowWindow(window, SW_MINIMIZE);
                return true;
            },
            [](HWND window) { return IsIconic(window) != FALSE; });
    }

    bool maximize(std::uint64_t id) override
    {
        return act(
            id, "maximize",
            [](HWND window) {
                ShowWindow(window, SW_MAXIMIZE);
                return true;
            },
            [](HWND window) { return IsZoomed(window) != FALSE; });
    }

    bool close(std::uint64_t id) override
    {
        return act(
            id, "close",
            [](HWND window) {
                if (PostMessageW(window, WM_CLOSE, 0, 0))
                    return true;
                logLine("windows.close: PostMessage failed: " + windows::errorText(GetLastError()));
                return false;
            },
            nullptr);
    }

private:
    static void restoreIfNeeded(HWND window)
    {
        if (IsIconic(window) || IsZoomed(window))
            ShowWindow(window, SW_RESTORE);
    }

    static bool act(std::uint64_t id, const char* what, const std::function<bool(HWND)>& request,
                    const std::function<bool(HWND)>& done)
    {
        const HWND window = reinterpret_cast<HWND>(std::uintptr_t(id));
        if (id == 0 || !IsWindow(window) || !listed(window)) {
            logLine(std::string("windows.") + what + ": no window " + std::to_string(id)
                    + " among the desktop's windows");
            return false;
        }
        if (!request(window)) {
            logLine(std::string("windows.") + what
                    + ": refused: " + windows::errorText(GetLastError()));
            return false;
        }
        if (!done)
            return true;
        const auto deadline = Clock::now() + kConfirmTime;
        for (;;) {
            pumpOwnMessages();
            if (done(window))
                return true;
            if (Clock::now() >= deadline)
                break;
            Sleep(10);
        }
        logLine(std::string("windows.") + what + ": not done within "
                + std::to_string(kConfirmTime.count()) + " ms");
        return false;
    }
};

}  // namespace

DesktopWindows* desktopWindows()
{
    static WinDesktopWindows windows;
    return &windows;
}

}  // namespace tavix::platform

// The Windows backend's desktop windows, on two windows of this test under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "tavix/platform/desktop_windows.h"
#include "test_window.h"

using tavix::platform::DesktopWindows;
using tavix::platform::WindowInfo;
using tavix::platform::windows::test::pumpUntil;

namespace {

bool closedByMessage = false;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        closedByMessage = true;
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND titled(const wchar_t* title, int x, int y)
{
    static const ATOM registered = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"TavixDesktopWindowsTest";
        type.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClassW(&type);
    }();
    (void)registered;
    HWND window = CreateWindowExW(0, L"TavixDesktopWindowsTest", title, WS_OVERLAPPEDWINDOW, x, y,
                                  300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

std::uint64_t idOf(HWND window)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(window));
}

std::optional<WindowInfo> listedAs(DesktopWindows& desktop, HWND window)
{
    const auto all = desktop.list();
    if (!all)
        return std::nullopt;
    for (const WindowInfo& info : *all) {
        if (info.id == idOf(window))
            return info;
    }
    return std::nullopt;
}

TEST(DesktopWindows, ListActivateMoveResizeMinimizeMaximizeClose)
{
    DesktopWindows* desktop = tavix::platform::desktopWindows();
    ASSERT_NE(desktop, nullptr);
    HWND one = titled(L"Tavix window one", 40, 40);
    HWND two = titled(L"Tavix \u7a97\u53e3 two", 400, 60);
    ASSERT_TRUE(one && two);
    pumpUntil([] { return false; }, 200);

    const auto first = listedAs(*desktop, one);
    const auto second = listedAs(*desktop, two);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->title, "Tavix window one");
    EXPECT_EQ(second->title, "Tavix \xe7\xaa\x97\xe5\x8f\xa3 two");
    EXPECT_EQ(first->className, "TavixDesktopWindowsTest");
    EXPECT_EQ(first->pid, std::int64_t(GetCurrentProcessId()));
    RECT client{};
    GetClientRect(one, &client);
    EXPECT_EQ(first->width, client.right);
    EXPECT_EQ(first->height, client.bottom);

    ASSERT_TRUE(desktop->activate(idOf(one)));
    EXPECT_EQ(GetForegroundWindow(), one);
    ASSERT_TRUE(desktop->activate(idOf(two)));
    EXPECT_EQ(GetForegroundWindow(), two);
    EXPECT_TRUE(listedAs(*desktop, two)->active);
    EXPECT_FALSE(listedAs(*desktop, one)->active);
    EXPECT_EQ(desktop->active()->id, idOf(two));

    ASSERT_TRUE(desktop->move(idOf(one), 120, 130));
    POINT origin{0, 0};
    ClientToScreen(one, &origin);
    EXPECT_EQ(origin.x, 120);
    EXPECT_EQ(origin.y, 130);
    ASSERT_TRUE(desktop->resize(idOf(one), 321, 123));
    GetClientRect(one, &client);
    EXPECT_EQ(client.right, 321);
    EXPECT_EQ(client.bottom, 123);
    EXPECT_FALSE(desktop->resize(idOf(one), 0, 5));

    ASSERT_TRUE(desktop->minimize(idOf(two)));
    EXPECT_TRUE(listedAs(*desktop, two)->minimized);
    ASSERT_TRUE(desktop->activate(idOf(two)));  // restores it
    EXPECT_FALSE(IsIconic(two));
    ASSERT_TRUE(desktop->maximize(idOf(one)));
    EXPECT_TRUE(IsZoomed(one));

    ASSERT_TRUE(desktop->close(idOf(two)));
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(two); }, 5000));
    EXPECT_TRUE(closedByMessage);
    EXPECT_FALSE(listedAs(*desktop, two));
    EXPECT_FALSE(desktop->activate(idOf(two)));
    EXPECT_FALSE(desktop->close(0));
    DestroyWindow(one);
}

}  // namespace

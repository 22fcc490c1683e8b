// A connection of the test's own to the X server, as another client sees
// it: the keyboard map, the keys down, and keys pressed as a user would.
// Include after gtest and Qt: Xlib's macros (None, Bool) clash with their names.
#pragma once

#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tavix::test {

class XKeyboardClient {
public:
    XKeyboardClient() : display_(XOpenDisplay(nullptr)) {}
    ~XKeyboardClient()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XKeyboardClient(const XKeyboardClient&) = delete;
    XKeyboardClient& operator=(const XKeyboardClient&) = delete;

    Display* display() const { return display_; }

    std::vector<KeySym> keyboardMap() const
    {
        int min = 0, max = 0, per = 0;
        XDisplayKeycodes(display_, &min, &max);
        KeySym* syms = XGetKeyboardMapping(display_, KeyCode(min), max - min + 1, &per);
        std::vector<KeySym> map(syms, syms + std::size_t(max - min + 1) * std::size_t(per));
        XFree(syms);
        return map;
    }
    bool keyDown(KeySym sym) const
    {
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        const KeyCode code = XKeysymToKeycode(display_, sym);
        return code && (keys[code / 8] & (1 << (code % 8)));
    }
    void press(KeySym sym, bool down) const
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
};

}  // namespace tavix::test

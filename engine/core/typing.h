// Text, key combinations and the wheel, through the platform's input backend.
#pragma once

#include <QByteArray>

namespace tavix::core {

// Types UTF-8 `text` into the focused window; false (with a log line) for
// malformed text, a backend that cannot type, characters left untyped, or
// typing interrupted part way.
bool typeText(const QByteArray& text, int delayMs);

// While on, typing in progress stops between two characters and later typing
// types nothing (a host turns it on when it stops a run, off when the next
// one starts). Safe from any thread.
void interruptTyping(bool on);

// Presses the keys of `combination` ("ctrl+shift+s") in order and releases
// them in reverse order. An unknown name presses nothing and logs why.
bool hotkey(const QByteArray& combination);

// Turns the wheel by `steps` notches (positive away from the user) where the
// pointer is, or at x, y (desktop pixels, origin at the primary screen's top
// left) after moving there.
void wheelHere(int steps);
void wheelAt(int steps, int x, int y);

}  // namespace tavix::core

// Checks of a Wayland backend's keyboard through the probe client, shared by
// the sway and the Mutter suites (each calls them from a test of its own).
#pragma once

#include "sway_session.h"

namespace tavix::test {

// Ctrl+Alt+S arrives with its modifiers, one by one and lifted again; Shift
// makes a capital and a key without modifiers is plain.
void expectKeysWithModifiers(ProbeClient& probe);

// A 300-character typing stopped from this thread ends within a second,
// having typed x only and fewer than `mostTyped` of them; keys go on after.
void expectStoppedTypingEndsPartWay(ProbeClient& probe, int mostTyped);

// Text typed while the script holds Shift arrives as it is, and Shift is
// held again afterwards.
void expectHeldModifiersLiftedAndPutBack(ProbeClient& probe);

}  // namespace tavix::test

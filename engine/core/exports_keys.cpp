// Exports of the keys, wheel and clip families. One export a line, as a table.
// clang-format off
#include "clipboard_text.h"
#include "guard.h"
#include "tavix.h"
#include "text.h"
#include "typing.h"

using namespace tavix;
using namespace tavix::core;

bool TX_keys_typeText(const char* text, int delayMs) { return guarded(__func__, false, [&] { return typeText(rawArg(text), delayMs); }); }
void TX_keys_interrupt(bool on) { guarded(__func__, [&] { interruptTyping(on); }); }
bool TX_keys_hotkey(const char* combination) { return guarded(__func__, false, [&] { return hotkey(rawArg(combination)); }); }

void TX_wheel_turn(int steps) { guarded(__func__, [&] { wheelHere(steps); }); }
void TX_wheel_turnAt(int steps, int x, int y) { guarded(__func__, [&] { wheelAt(steps, x, y); }); }

bool TX_clip_setText(const char* text) { return guarded(__func__, false, [&] { return setClip(textArg(text)); }); }

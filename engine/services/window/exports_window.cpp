// Exports of the window family.
// One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "core/text.h"
#include "desktop_window_calls.h"
#include "tavix.h"

using namespace tavix;
using tavix::core::guarded;
using tavix::core::textArg;

const char* TX_window_list(void) { return guarded<const char*>(__func__, nullptr, [] { return window::list(); }); }
const char* TX_window_active(void) { return guarded<const char*>(__func__, nullptr, [] { return window::active(); }); }
const char* TX_window_find(const char* text, int mode) { return guarded<const char*>(__func__, nullptr, [&] { return window::find(textArg(text), mode); }); }
const char* TX_window_waitFor(const char* text, int mode, int timeoutMs) { return guarded<const char*>(__func__, nullptr, [&] { return window::waitFor(textArg(text), mode, timeoutMs); }); }
int TX_window_stopWaits(void) { return guarded(__func__, 0, [] { return window::stopWaits(); }); }
bool TX_window_activate(long long id) { return guarded(__func__, false, [&] { return window::activate(id); }); }
bool TX_window_move(long long id, int x, int y) { return guarded(__func__, false, [&] { return window::move(id, x, y); }); }
bool TX_window_resize(long long id, int width, int height) { return guarded(__func__, false, [&] { return window::resize(id, width, height); }); }
bool TX_window_minimize(long long id) { return guarded(__func__, false, [&] { return window::minimize(id); }); }
bool TX_window_maximize(long long id) { return guarded(__func__, false, [&] { return window::maximize(id); }); }
bool TX_window_close(long long id) { return guarded(__func__, false, [&] { return window::close(id); }); }

// Exports of the wait family. One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "image/wait_calls.h"
#include "tavix.h"

using namespace tavix;
using namespace tavix::image;

int TX_wait_appear(const char* imgdata, double threshold, int x, int y, int width, int height, int screen, int timeoutMs, TX_match* out) { return core::guarded(__func__, -1, [&] { return appear(imgdata, matchOptions(threshold, x, y, width, height, screen, 1), timeoutMs, out); }); }
int TX_wait_vanish(const char* imgdata, double threshold, int x, int y, int width, int height, int screen, int timeoutMs) { return core::guarded(__func__, -1, [&] { return vanish(imgdata, matchOptions(threshold, x, y, width, height, screen, 1), timeoutMs); }); }
void TX_wait_interrupt(bool on) { core::guarded(__func__, [&] { setWaitsInterrupted(on); }); }

// Exports of the screens family. One export a line, as a table.
// clang-format off
#include "desktop.h"
#include "guard.h"
#include "tavix.h"

using namespace tavix;
using namespace tavix::core;

int TX_screens_list(TX_screen* out, int capacity) { return guarded(__func__, 0, [&] { return listScreens(out, capacity); }); }

// Exports of the match family. One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "image/match_calls.h"
#include "tavix.h"

using namespace tavix;
using namespace tavix::image;

int TX_match_find(const char* imgdata, double threshold, int x, int y, int width, int height, int screen, TX_match* out) { return core::guarded(__func__, -1, [&] { return findOne(imgdata, matchOptions(threshold, x, y, width, height, screen, 1), out); }); }
int TX_match_findAll(const char* imgdata, double threshold, int x, int y, int width, int height, int screen, TX_match* out, int capacity) { return core::guarded(__func__, -1, [&] { return findAll(imgdata, matchOptions(threshold, x, y, width, height, screen, capacity), out, capacity); }); }

// Exports of the screenmask family. One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "image/screen_mask.h"
#include "tavix.h"

using namespace tavix;
using tavix::core::guarded;

static_assert(TX_SCREENMASK_MAX == image::kScreenMaskMax, "one limit for the header and the engine");

bool TX_screenmask_set(const int* corners, int count) { return guarded(__func__, false, [&] { return image::setScreenMask(corners, count); }); }
void TX_screenmask_clear(void) { guarded(__func__, [] { image::clearScreenMask(); }); }
int TX_screenmask_count(void) { return guarded(__func__, 0, [] { return image::screenMaskCount(); }); }

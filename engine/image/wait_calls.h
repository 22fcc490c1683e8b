// The wait family's calls over the C types.
#pragma once

#include "image/match_calls.h"
#include "image/screen_wait.h"

namespace tavix::image {

int appear(const char* imgdata, const MatchOptions& options, int timeoutMs, TX_match* out);
int vanish(const char* imgdata, const MatchOptions& options, int timeoutMs);

}  // namespace tavix::image

// The match family's calls over the C types.
#pragma once

#include "image/screen_matches.h"
#include "tavix/match.h"

namespace tavix::image {

// The options of a C call: width or height <= 0 is no area.
MatchOptions matchOptions(double threshold, int x, int y, int width, int height, int screen,
                          int max);

// A match as the C interface reports it: the centre point and the size.
TX_match toCMatch(const ScoredMatch& match);

int findOne(const char* imgdata, const MatchOptions& options, TX_match* out);
int findAll(const char* imgdata, const MatchOptions& options, TX_match* out, int capacity);

}  // namespace tavix::image

// Waiting for a picture to appear on the screens or to go: the screen is
// searched again only after it changed, and a wait ends promptly when waits
// are interrupted (a script's run is stopped).
#pragma once

#include <optional>

#include "image/screen_matches.h"

namespace tavix::image {

// While on, every wait in progress and every later one ends at once as at
// its deadline (the studio turns it on when it stops a run, off when the next
// one starts). Safe from any thread.
void setWaitsInterrupted(bool on);
bool waitsInterrupted();

enum class WaitEnd { Met, TimedOut, Failed };

// Waits up to `timeoutMs` (at least one search) for `templ` to appear;
// `found` gets the best match.
WaitEnd waitToAppear(const QImage& templ, const MatchOptions& options, int timeoutMs,
                     ScoredMatch* found, const char* function);

// Waits up to `timeoutMs` for `templ` to be gone (Met at once when it is not there).
WaitEnd waitToVanish(const QImage& templ, const MatchOptions& options, int timeoutMs,
                     const char* function);

}  // namespace tavix::image

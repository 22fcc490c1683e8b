/* The wait family: waiting for a picture to appear on the screens or to go.
 * A wait searches the screen again only after its contents changed (X11
 * DAMAGE, or a comparison of grabs where there is none), so a long wait on a
 * still screen costs almost nothing. Arguments as in the match family
 * (tavix/match.h). */
#ifndef TAVIX_WAIT_H
#define TAVIX_WAIT_H
#include "match.h"

TX_BEGIN_DECLS

/* Waits up to timeoutMs (negative counts as 0; at least one search) until a
 * match reaches the threshold: 1 with the best match in *out; 0 at the
 * deadline or when waits are interrupted (*out untouched); -1 with a log
 * line for the failures of TX_match_find (null out included). */
TX_EXPORT int TX_wait_appear(const char* imgdata, double threshold, int x, int y, int width,
                             int height, int screen, int timeoutMs, TX_match* out);

/* Waits up to timeoutMs until no window reaches the threshold: 1 once the
 * picture is gone (at once when it is not there); 0 while it is still there
 * at the deadline or when waits are interrupted; -1 as TX_wait_appear. */
TX_EXPORT int TX_wait_vanish(const char* imgdata, double threshold, int x, int y, int width,
                             int height, int screen, int timeoutMs);

/* on = true: every wait in progress and every later one ends at once with 0,
 * within about 50 ms, until called with false. Safe from any thread: a host
 * calls it when it stops a script, and again before the next one starts. */
TX_EXPORT void TX_wait_interrupt(bool on);

TX_END_DECLS
#endif

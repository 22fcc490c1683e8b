/* The match family: where a picture appears on the screens, with how well it
 * matches. Coordinates are desktop pixels with the origin at the primary
 * screen's top left; a monitor left of or above the primary lies at negative
 * coordinates. */
#ifndef TAVIX_MATCH_H
#define TAVIX_MATCH_H
#include "common.h"

TX_BEGIN_DECLS

/* One match: the centre (x + width / 2, y + height / 2 of the matched
 * window, as TX_imagev_findImage reports it), the template's size, and the
 * score, the normalised correlation coefficient of the colours (1: the same
 * picture, up to brightness and contrast). Where the picture or the window
 * has one colour only and the correlation is undefined, the score is how
 * close their colours are: 1 minus the root mean square difference of the
 * channel values over 255 (black on black 1, on a grey of 128 about 0.5). */
typedef struct TX_match {
    int x;
    int y;
    int width;
    int height;
    double score;
} TX_match;

/* Every search below takes the same arguments:
 * - imgdata: the picture as a data URL, "data:image/...;base64,..." (as the
 *   studio pastes screenshots);
 * - threshold: the least score a match needs, 0 to 1 (0.9 is what the
 *   imagev family uses);
 * - x, y, width, height: the desktop area searched; width or height 0 or
 *   less: no limit;
 * - screen: the index of the monitor searched (as TX_screens_list lists
 *   them), or -1 for every monitor; with an area too, their intersection.
 * The picture is matched at its own size. When no window reaches the
 * threshold, a debug line says the best score and where
 * ("best 0.83 at 512,300, below 0.90"). */

/* The best match: 1 and *out filled when one reaches the threshold; 0 when
 * none does (*out untouched); -1 with a log line when imgdata is not a
 * picture, the screen index is unknown, the area is empty, no screen can be
 * grabbed, or out is null. */
TX_EXPORT int TX_match_find(const char* imgdata, double threshold, int x, int y, int width,
                            int height, int screen, TX_match* out);

/* Up to `capacity` matches that reach the threshold, best first, into the
 * caller's array `out` (room for `capacity` entries): no two of them share
 * more than half of the picture's area, so copies drawn a few pixels over
 * each other are told apart. Returns the number written (0 when none
 * reaches the threshold), or -1 as TX_match_find, also for a null `out` or a
 * capacity below 1. */
TX_EXPORT int TX_match_findAll(const char* imgdata, double threshold, int x, int y, int width,
                               int height, int screen, TX_match* out, int capacity);

TX_END_DECLS
#endif

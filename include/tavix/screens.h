/* The screens family: the monitors that make up the desktop. */
#ifndef TAVIX_SCREENS_H
#define TAVIX_SCREENS_H
#include "common.h"

TX_BEGIN_DECLS

/* One monitor in desktop pixels: the origin is the primary screen's top
 * left, so a monitor left of or above it has negative coordinates. `scale`
 * is its device pixels per 96-dpi pixel (1 on X11, where the server scales
 * nothing). */
typedef struct TX_screen {
    int x;
    int y;
    int width;
    int height;
    double scale;
    bool primary;
} TX_screen;

/* Writes up to `capacity` monitors (RandR monitors on X11, in the server's
 * order; EnumDisplayMonitors on Windows) into the caller's array `out` and
 * returns how many there are, which may be more than it wrote; 0 without a
 * display. A null `out` or a capacity below 1 writes nothing and still
 * counts. Exactly one monitor is marked primary. */
TX_EXPORT int TX_screens_list(TX_screen* out, int capacity);

TX_END_DECLS
#endif

/* The test client's window: its size and coloured areas, shared by the client
   (C) and the tests that look for them (C++). Colours are 0xRRGGBB. */
#ifndef TAVIX_PROBE_LAYOUT_H
#define TAVIX_PROBE_LAYOUT_H

#define PROBE_WIDTH 400
#define PROBE_HEIGHT 300
/* Four quadrants of 200 x 150. */
#define PROBE_TOP_LEFT 0xd02020
#define PROBE_TOP_RIGHT 0x20b040
#define PROBE_BOTTOM_LEFT 0x2040d0
#define PROBE_BOTTOM_RIGHT 0xf0f0f0
/* The top left quadrant after a click of a client started with "toggle". */
#define PROBE_TOGGLED 0x8020d0
/* A 40 x 40 target of 8-pixel squares, black and yellow, inside the bottom
   right quadrant; its centre is (PROBE_TARGET_X + 20, PROBE_TARGET_Y + 20). */
#define PROBE_TARGET_X 280
#define PROBE_TARGET_Y 200
#define PROBE_TARGET_SIZE 40
#define PROBE_TARGET_SQUARE 8
#define PROBE_TARGET_DARK 0x101010
#define PROBE_TARGET_LIGHT 0xf0d000

/* Where the test compositor places the client (a floating window). */
#define PROBE_APP_ID "tavix-probe"

static inline unsigned probe_colour(int x, int y)
{
    if (x >= PROBE_TARGET_X && x < PROBE_TARGET_X + PROBE_TARGET_SIZE && y >= PROBE_TARGET_Y
        && y < PROBE_TARGET_Y + PROBE_TARGET_SIZE) {
        /* The square at the target's top left is dark, and one more square
           breaks the checker's symmetry so that no shifted copy matches. */
        const int sx = (x - PROBE_TARGET_X) / PROBE_TARGET_SQUARE;
        const int sy = (y - PROBE_TARGET_Y) / PROBE_TARGET_SQUARE;
        if (sx == 3 && sy == 1)
            return PROBE_TARGET_DARK;
        return ((sx + sy) % 2 == 0) ? PROBE_TARGET_DARK : PROBE_TARGET_LIGHT;
    }
    if (y < PROBE_HEIGHT / 2)
        return x < PROBE_WIDTH / 2 ? PROBE_TOP_LEFT : PROBE_TOP_RIGHT;
    return x < PROBE_WIDTH / 2 ? PROBE_BOTTOM_LEFT : PROBE_BOTTOM_RIGHT;
}

#endif

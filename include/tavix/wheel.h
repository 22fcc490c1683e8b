/* The wheel family: turns of the mouse wheel. */
#ifndef TAVIX_WHEEL_H
#define TAVIX_WHEEL_H
#include "common.h"

TX_BEGIN_DECLS

/* Turns the wheel by `steps` notches where the pointer is: positive away
 * from the user (the page scrolls up), negative towards the user; 0 does
 * nothing. Steps beyond +-17895697 are cut to that. Dropped with a log line
 * without input injection. */
TX_EXPORT void TX_wheel_turn(int steps);

/* Moves the pointer to x, y first (desktop pixels, origin at the primary
 * screen's top left; other monitors lie around it, left or above at negative
 * coordinates), then turns as TX_wheel_turn. */
TX_EXPORT void TX_wheel_turnAt(int steps, int x, int y);

TX_END_DECLS
#endif

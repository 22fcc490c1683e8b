/* The screenmask family: parts of the screen that searches on the screen do
 * not look at. A host that shows windows of its own while it searches (a
 * script studio whose editor shows the very picture a script looks for) lists
 * their frames here, so that no search matches inside them. The screen grabs
 * of the imagev searches paint the listed rectangles flat before searching:
 * nothing that lies inside a rectangle can match (a match that only overlaps
 * one may still be found by its part outside). Screenshots saved to files and
 * pixel colours are not masked. The list is process-wide and may be changed
 * from any thread, also while a search runs on another (that search keeps the
 * list it started with). */
#ifndef TAVIX_SCREENMASK_H
#define TAVIX_SCREENMASK_H
#include "common.h"

TX_BEGIN_DECLS

/* The most rectangles the list holds. */
#define TX_SCREENMASK_MAX 64

/* Replaces the list by count rectangles read from corners: 4 * count integers,
 * x1, y1, x2, y2 for each, in virtual desktop coordinates, both corners
 * inside (reversed corners are swapped). count 0 empties the list (corners may
 * then be null). False, with a log line and the list left as it was, for a
 * negative count, a count above TX_SCREENMASK_MAX or null corners with a
 * positive count. The engine copies the values; the caller keeps corners. */
TX_EXPORT bool TX_screenmask_set(const int* corners, int count);
/* Empties the list. */
TX_EXPORT void TX_screenmask_clear(void);
/* The number of rectangles in the list. */
TX_EXPORT int TX_screenmask_count(void);

TX_END_DECLS
#endif

/* The window family: the desktop's top-level windows, through the window manager
 * (X11: EWMH; Windows: the user32 window calls; wlroots compositors such as
 * sway: the foreign-toplevel list, and sway's IPC for places). */
#ifndef TAVIX_WINDOW_H
#define TAVIX_WINDOW_H
#include "common.h"

TX_BEGIN_DECLS

/* A window is described as a UTF-8 JSON object {"id", "title", "className",
 * "pid", "x", "y", "width", "height", "active", "minimized"}: x, y, width and
 * height are its client area in desktop pixels, pid is 0 when the window does
 * not name its process. Text results are owned by the engine and stay valid until
 * the next call of the same function on the same thread. Without a display, or
 * on X11 without a window manager that offers EWMH (_NET_SUPPORTING_WM_CHECK,
 * _NET_CLIENT_LIST), or on Wayland without zwlr_foreign_toplevel_manager_v1,
 * every call fails with a log line that says so.
 * On a wlroots compositor className is the application id and ids count up as
 * windows appear, never reused in the process. The protocol gives no place or
 * process: on sway they come from its IPC; elsewhere x, y, width, height and
 * pid are 0, and move and resize fail with a log line. */

/* A JSON array of every managed window; null on failure. */
TX_EXPORT const char* TX_window_list(void);
/* The active window; null when none is active or on failure. */
TX_EXPORT const char* TX_window_active(void);
/* The first window whose title matches: mode 0, the title equals text, else the
 * first that contains it (case-sensitive); mode 1, text is a regular expression
 * (Perl syntax) found in the title; mode 2, the same ignoring case. Null when no
 * window matches, for an empty text, a bad expression or another mode (logged). */
TX_EXPORT const char* TX_window_find(const char* text, int mode);
/* As TX_window_find, looking again every 50 ms until a window matches or
 * timeoutMs (at least 0) has passed, or TX_window_stopWaits is called. */
TX_EXPORT const char* TX_window_waitFor(const char* text, int mode, int timeoutMs);
/* Ends every TX_window_waitFor now waiting, on any thread; safe from any thread.
 * Returns how many. */
TX_EXPORT int TX_window_stopWaits(void);

/* Each asks the window manager and waits (up to about a second) until it has
 * done it; false, with a log line, when id is not one of its windows, it refuses
 * or it is not done in that time. activate brings the window to the front with
 * the keyboard focus (restoring a minimised one); move places its client area's
 * top left at x, y; resize gives the client area width x height (both positive).
 * On sway move and resize work on floating windows only (sway places tiled ones
 * itself), and minimize and maximize fail with a log line: sway ignores them. */
TX_EXPORT bool TX_window_activate(long long id);
TX_EXPORT bool TX_window_move(long long id, int x, int y);
TX_EXPORT bool TX_window_resize(long long id, int width, int height);
TX_EXPORT bool TX_window_minimize(long long id);
TX_EXPORT bool TX_window_maximize(long long id);
/* Asks the window to close, as its close button does (the program may ask the
 * user first, or refuse); does not wait. False for a window that is not listed. */
TX_EXPORT bool TX_window_close(long long id);

TX_END_DECLS
#endif

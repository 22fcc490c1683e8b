/* The keys family: text and key combinations typed into the window that has
 * the keyboard focus. */
#ifndef TAVIX_KEYS_H
#define TAVIX_KEYS_H
#include "common.h"

TX_BEGIN_DECLS

/* Types `text` (UTF-8; null counts as empty) into the focused window as key
 * strokes, whatever the keyboard layout, without touching the clipboard
 * (but on GNOME, see below):
 * "\n", "\r\n" and "\r" are each one Return, "\t" is Tab, other control
 * characters are left out. Characters the layout lacks are typed through a
 * spare key bound to them for the while (X11) or as Unicode input (Windows);
 * on GNOME, where Mutter types only the layout's keys, such text is pasted
 * whole through the clipboard with Ctrl+V, and the clipboard's earlier text
 * is put back.
 * Modifier keys held down meanwhile are lifted for it and pressed again
 * afterwards. `delayMs` (negative counts as 0) pauses after each character.
 * True when every character was typed; false with a log line for text that
 * is not UTF-8 (nothing typed), without input injection (nothing typed), or
 * when characters could not be typed. An empty text types nothing: true.
 * While typing is interrupted (TX_keys_interrupt) it stops between two
 * characters: what was typed is the start of `text`, keys bound for the
 * while get their own symbols back as after a whole text and held modifiers
 * are pressed again; false with a log line. */
TX_EXPORT bool TX_keys_typeText(const char* text, int delayMs);

/* on = true: typing in progress stops before its next character (a pause
 * between characters is cut short), and later typing types nothing, until
 * called with false.
 * Safe from any thread: a host calls it when it stops a script, and again
 * before the next one starts. */
TX_EXPORT void TX_keys_interrupt(bool on);

/* Presses the keys named by `combination` (such as "ctrl+shift+s") in order
 * and releases them in reverse order. Names, case-insensitive, joined by "+":
 * ctrl, shift, alt, super or win, a-z, 0-9, f1-f24, enter, esc, tab, space,
 * backspace, delete, home, end, pageup, pagedown, left, up, right, down,
 * insert. False with a log line, pressing nothing, for null, an empty name,
 * an unknown name or a name given twice. */
TX_EXPORT bool TX_keys_hotkey(const char* combination);

TX_END_DECLS
#endif

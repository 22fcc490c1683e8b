/* The clip family: writing the clipboard (TX_baseclass_getClip reads it). */
#ifndef TAVIX_CLIP_H
#define TAVIX_CLIP_H
#include "common.h"

TX_BEGIN_DECLS

/* Puts `text` (UTF-8; null counts as empty) on the clipboard as plain text.
 * On X11 the engine's process holds it: it stays while that process runs,
 * or until a clipboard manager takes it over. False with a log line when
 * there is no clipboard (no application object). */
TX_EXPORT bool TX_clip_setText(const char* text);

TX_END_DECLS
#endif

/* The ocrwords family: recognised text with its place, through the Tesseract
 * library (models loaded once per process; the lines of a picture are read side
 * by side, one Tesseract engine per processor, at most four, each holding its
 * own copy of the models: about 80 MiB each for chi_sim+eng). */
#ifndef TAVIX_OCRWORDS_H
#define TAVIX_OCRWORDS_H
#include "common.h"

TX_BEGIN_DECLS

/* options: a UTF-8 JSON object, null or "" for none, with "lang" (Tesseract's
 * language list, default "chi_sim+eng"), "level" ("word", the default, or
 * "line"), "scale" (how much the picture is enlarged before recognition, 1 to 4,
 * default 2) and, for findText and waitText, "fuzzy" (true: a small edit distance
 * is allowed, a fifth of the text's length and at least 1; a number: that
 * distance).
 * An item is a UTF-8 JSON object {"text", "x", "y", "width", "height",
 * "confidence"}: the box in the picture's (or the desktop's) pixels, the
 * confidence from 0 to 1. Lists are JSON arrays in reading order (lines top to
 * bottom and left to right, words in their line). Texts returned are owned by
 * the engine and stay valid until the next call of the same function on the same
 * thread. Null, with a log line, when the options are not a JSON object or the
 * models cannot be loaded; findText and waitText also give null when the text is
 * not found. A rectangle x, y, width, height with width or height at most 0
 * means the whole primary screen. */

/* The words of a picture given as Base64, optionally as a data URL; "[]" for a
 * picture without text, null for data that is no picture. */
TX_EXPORT const char* TX_ocrwords_words(const char* picture, const char* options);
/* The words of the shared record's working image. */
TX_EXPORT const char* TX_ocrwords_wordsImage(const char* options);
/* The words of that area of the primary screen, in desktop pixels; null when
 * the screen cannot be grabbed. */
TX_EXPORT const char* TX_ocrwords_screenWords(int x, int y, int width, int height,
                                              const char* options);
/* The first place where text appears in that area of the screen: it may span
 * several words of one line; spaces are not compared. */
TX_EXPORT const char* TX_ocrwords_findText(const char* text, int x, int y, int width, int height,
                                           const char* options);
/* As findText, looking again (only after the screen changed) until the text is
 * found, timeoutMs has passed, or TX_ocrwords_stopWaits is called. */
TX_EXPORT const char* TX_ocrwords_waitText(const char* text, int timeoutMs, int x, int y, int width,
                                           int height, const char* options);
/* Ends every TX_ocrwords_waitText now waiting; safe from any thread. Returns how
 * many. */
TX_EXPORT int TX_ocrwords_stopWaits(void);

TX_END_DECLS
#endif

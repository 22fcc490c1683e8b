// Exports of the ocrwords family.
// One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "core/text.h"
#include "screen_text.h"
#include "tavix.h"

using namespace tavix;
using tavix::core::guarded;
using tavix::core::rawArg;
using tavix::core::textArg;

namespace {
QRect area(int x, int y, int width, int height) { return width > 0 && height > 0 ? QRect(x, y, width, height) : QRect(); }
}  // namespace

const char* TX_ocrwords_words(const char* picture, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return ocrwords::words(textArg(picture), rawArg(options)); }); }
const char* TX_ocrwords_wordsImage(const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return ocrwords::wordsImage(rawArg(options)); }); }
const char* TX_ocrwords_screenWords(int x, int y, int width, int height, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return ocrwords::screenWords(area(x, y, width, height), rawArg(options)); }); }
const char* TX_ocrwords_findText(const char* text, int x, int y, int width, int height, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return ocrwords::findText(textArg(text), area(x, y, width, height), rawArg(options)); }); }
const char* TX_ocrwords_waitText(const char* text, int timeoutMs, int x, int y, int width, int height, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return ocrwords::waitText(textArg(text), timeoutMs, area(x, y, width, height), rawArg(options)); }); }
int TX_ocrwords_stopWaits(void) { return guarded(__func__, 0, [] { return ocrwords::stopWaits(); }); }

// Exports of the http family.
// One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "core/text.h"
#include "tavix.h"
#include "web_request.h"

using namespace tavix;
using tavix::core::guarded;
using tavix::core::rawArg;
using tavix::core::textArg;

const char* TX_http_request(const char* method, const char* url, const char* body, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return http::request(textArg(method), textArg(url), rawArg(body), rawArg(options)); }); }
int TX_http_stopAll(void) { return guarded(__func__, 0, [] { return http::stopAll(); }); }

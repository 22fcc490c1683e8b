// Exports of the sqlrows family.
// One export a line, as a table.
// clang-format off
#include "bound_statement.h"
#include "core/guard.h"
#include "core/text.h"
#include "tavix.h"

using namespace tavix;
using tavix::core::guarded;
using tavix::core::rawArg;
using tavix::core::textArg;

const char* TX_sqlrows_query(const char* dbpath, const char* sql, const char* params) { return guarded<const char*>(__func__, nullptr, [&] { return sqlite::queryRows(textArg(dbpath), textArg(sql), rawArg(params)); }); }
bool TX_sqlrows_exec(const char* dbpath, const char* sql, const char* params) { return guarded(__func__, false, [&] { return sqlite::execBound(textArg(dbpath), textArg(sql), rawArg(params)); }); }

// Exports of the program family.
// One export a line, as a table.
// clang-format off
#include "core/guard.h"
#include "core/text.h"
#include "program_runs.h"
#include "tavix.h"

using namespace tavix;
using tavix::core::guarded;
using tavix::core::rawArg;
using tavix::core::textArg;

const char* TX_program_run(const char* program, const char* arguments, const char* options) { return guarded<const char*>(__func__, nullptr, [&] { return program::run(textArg(program), rawArg(arguments), rawArg(options)); }); }
int TX_program_stopAll(void) { return guarded(__func__, 0, [] { return program::stopAll(); }); }
int TX_program_releaseAll(void) { return guarded(__func__, 0, [] { return program::releaseAll(); }); }
bool TX_program_isRunning(const char* name) { return guarded(__func__, false, [&] { return program::isRunning(textArg(name)); }); }
bool TX_program_kill(int pid) { return guarded(__func__, false, [&] { return program::kill(pid); }); }

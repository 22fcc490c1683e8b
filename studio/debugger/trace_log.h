// Logging categories of the debugger's console trace, off by default: a busy
// loop would otherwise fill the user's session log. Turned on with
// QT_LOGGING_RULES, e.g. "tavix.trace.debug=true;tavix.variables.debug=true".
#pragma once

#include <QLoggingCategory>

namespace vantor::trace {

// The per-statement lines, the debugger's modes and the run controls' lines.
const QLoggingCategory& statements();
// The "name = value" lines of every pause.
const QLoggingCategory& variables();

inline bool statementsOn()
{
    return statements().isDebugEnabled();
}

}  // namespace vantor::trace

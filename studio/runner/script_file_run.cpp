#include "script_file_run.h"

#include <QJSEngine>

#include "engine_calls.h"
#include "line_ends.h"
#include "pending_jobs.h"
#include "script_debugger.h"
#include "script_file_name.h"

namespace vantor {

RunOutcome runScriptText(QJSEngine& engine, const QString& text)
{
    const QString fileName = QLatin1String(kScriptFileName);
    const ScriptOutcome result = evaluateScript(engine, withUnixLineEnds(text), fileName, 1);
    RunOutcome outcome;
    if (!result.threw) {
        runPendingJobs(engine);
        return outcome;
    }
    outcome.stopped = result.interrupted;
    outcome.uncaught = !result.interrupted;
    outcome.message = result.value.toString();
    outcome.report = uncaughtReport(result);
    for (const ScriptFrame& frame : result.stack) {
        if (frame.fileName == fileName) {
            outcome.lineNumber = frame.line;
            break;
        }
    }
    if (outcome.lineNumber < 0 && !result.stack.isEmpty())
        outcome.lineNumber = result.stack.first().line;
    return outcome;
}

}  // namespace vantor

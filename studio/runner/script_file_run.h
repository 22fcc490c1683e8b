// One run of a script file in a script engine, the way the studio runs its
// editor's text: the same file name, first line 1.
#pragma once

#include <QString>

class QJSEngine;

namespace vantor {

struct RunOutcome {
    bool uncaught = false;
    bool stopped = false;  // interrupted (a stop signal)
    QString message;  // the exception's text
    int lineNumber = -1;  // the innermost line of the script file itself
    QString report;       // message, place and call stack (uncaughtReport)
};

// Evaluates `text` (Windows line ends become "\n"), runs the promise
// reactions it started and reports an uncaught exception.
RunOutcome runScriptText(QJSEngine& engine, const QString& text);

}  // namespace vantor

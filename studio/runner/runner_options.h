// vantor-run's command line: options, their usage text and the exit codes.
#pragma once

#include <QString>
#include <QStringList>

namespace vantor {

// Exit codes of vantor-run, as its usage and manual page list them.
enum RunnerExit {
    kExitDone = 0,
    kExitUncaught = 1,
    kExitUsage = 2,
    kExitNoDisplay = 3,
    kExitTimedOut = 124,  // as timeout(1)
};

enum class LogFormat { Text, Json };

struct RunnerOptions {
    bool help = false;
    bool version = false;
    bool virtualDisplay = false;
    double timeoutSeconds = 0;  // 0: no limit
    LogFormat logFormat = LogFormat::Text;
    QString script;  // "-": standard input
};

struct ParsedOptions {
    RunnerOptions options;
    QString error;  // empty when the command line is valid
};

// Parses the arguments after the program's name. Options may come before or
// after the script; "--" ends them; "--timeout 5" and "--timeout=5" are the same.
ParsedOptions parseRunnerOptions(const QStringList& arguments);

// The text of --help: usage, every option and the exit codes.
QString runnerUsage();

}  // namespace vantor

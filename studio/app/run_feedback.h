// What the log panel says about a run: a line when it starts and one when it
// ends (finished, stopped, stopped by the global key, failed with its error),
// with its duration. Widget-free: the main window feeds it what the run
// reports and writes the lines it returns.
#pragma once

#include <QString>
#include <QtGlobal>

#include "start_mode.h"

namespace vantor {

// Every feedback line starts with one of these marks, so that a reader (and a
// test) tells them from the script's own lines.
bool isRunFeedbackLine(const QString& line);

class RunFeedback {
public:
    // A run started now (`nowMs`, a monotonic clock); the start line.
    QString started(StartMode mode, qint64 nowMs);
    // The user asked the run to stop (by the global key or not).
    void stopRequested(bool byGlobalKey);
    // The run reported an uncaught exception at `line` (0 or less: unknown).
    void failed(const QString& message, int line);
    // The run has ended; the end line (empty when no run was watched).
    QString ended(qint64 nowMs);

    bool watching() const { return startMs_ >= 0; }

private:
    enum class Outcome { Finished, Stopped, StoppedByKey, Failed };
    qint64 startMs_ = -1;
    Outcome outcome_ = Outcome::Finished;
    QString error_;
    int errorLine_ = 0;
};

}  // namespace vantor

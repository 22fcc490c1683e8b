// vantor-run as a child process of a test: a script file in a folder of the
// test's own, run there with a chosen environment and a deadline.
#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace vantor::test {

struct ChildResult {
    bool finished = false;  // false: killed at the deadline
    int exitCode = -1;
    QString out;
    QString err;
};

class ScriptFolder {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes `bytes` to the folder-relative `name`; `executable` adds the owner's x bit.
    QString write(const QString& name, const QByteArray& bytes, bool executable = false) const;

    // Runs `command` (a shell command line in which $VANTOR_RUN names the
    // runner) in the folder, calling `whileRunning` every 50 ms until it ends
    // or `deadlineMs` passes.
    ChildResult runShell(const QString& command, QProcessEnvironment environment, int deadlineMs,
                         const std::function<void()>& whileRunning = {}) const;
    // vantor-run on the script text, saved as script.js in the folder.
    ChildResult runScript(const QByteArray& script, const QProcessEnvironment& environment,
                          int deadlineMs, const std::function<void()>& whileRunning = {}) const;

private:
    QTemporaryDir dir_;
};

// The test's environment with a recording xdg-open first on PATH: it appends
// each argument, one a line, to `log` and ends with status 0, or with 4 for a
// target that holds "fail-to-open".
QProcessEnvironment withRecordingOpener(const ScriptFolder& folder, const QString& log);

// Script text that defines check(label, f): it calls f and writes one line,
// a marker, the label, a tab and what f returned: "undefined", "null", "boolean true",
// "number 3", "text \"...\"" (JSON), "array [...]" (JSON), "point x,y" for
// an object of exactly x and y, "object" for anything else, or "threw " and
// the exception.
extern const char* const kCheckPrelude;

// The lines check() wrote, by label.
QMap<QString, QString> checkedResults(const QString& out);

}  // namespace vantor::test

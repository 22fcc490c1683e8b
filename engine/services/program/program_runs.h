// The program family: child programs whose output a script reads, and the
// process table's running programs.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::program {

// The result's JSON text, kept for this thread until its next call; null when
// the arguments or options are malformed (logged).
const char* run(const QString& program, const QByteArray& arguments, const QByteArray& options);
int stopAll();
int releaseAll();
bool isRunning(const QString& name);
bool kill(int pid);

}  // namespace tavix::program

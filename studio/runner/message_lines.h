// vantor-run's message handler: every debug line of the engine and the host
// as one line on standard error, without its type or place; in JSON with its
// level when asked.
#pragma once

#include <QString>
#include <cstdio>

#include "runner_options.h"

namespace vantor {

void installRunnerMessageHandler(LogFormat format = LogFormat::Text);

// Writes one line of the run's own (a log.info text, an uncaught exception)
// to `stream` in the chosen format.
void writeRunnerLine(std::FILE* stream, LogFormat format, const QString& level,
                     const QString& text);

}  // namespace vantor

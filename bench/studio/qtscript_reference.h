// The counting loop on a bare Qt Script engine, the kit's script engine until
// it moved to QJSEngine: the reference the run benchmark measures against.
// This is the one part of the kit that still links Qt Script.
#pragma once

#include <QString>

namespace vantor::bench {

// Iterations per second of process time of `loopText` (`iterations` of them
// per evaluation), evaluated `evaluations` times; with an agent that counts
// statements when `withAgent`.
double qtScriptLoopRate(const QString& loopText, int iterations, int evaluations, bool withAgent);

}  // namespace vantor::bench

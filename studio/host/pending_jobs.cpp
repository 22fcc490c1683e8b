#include "pending_jobs.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace vantor {

namespace {

// Each pass delivers what was posted before it; a reaction's own reactions
// come in the next one.
constexpr int kMaxPasses = 1000;

}  // namespace

void runPendingJobs(QJSEngine& engine)
{
    for (int pass = 0; pass < kMaxPasses && !engine.isInterrupted(); ++pass)
        QCoreApplication::sendPostedEvents();
}

}  // namespace vantor

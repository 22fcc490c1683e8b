// The figures of this process that a long run must hold steady.
#pragma once

#include <QString>

namespace tavix::soak {

struct ProcessFigures {
    double residentMiB = 0;
    int openDescriptors = 0;
    int threads = 0;
};

// Read from /proc/self.
ProcessFigures processFigures();

QString describe(const ProcessFigures& figures);

}  // namespace tavix::soak

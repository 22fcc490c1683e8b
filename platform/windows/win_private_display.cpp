// Windows has no X server to start: every desktop is a real one.
#include "tavix/platform/private_display.h"

namespace tavix::platform {

PrivateDisplay::~PrivateDisplay()
{
    stop();
}

bool PrivateDisplay::start(int, int, int, std::string* error)
{
    *error = "a private display is offered on X11 systems only";
    return false;
}

void PrivateDisplay::stop()
{
    name_.clear();
    pid_ = 0;
}

}  // namespace tavix::platform

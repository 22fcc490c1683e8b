// A private X display for one unattended run: an Xvfb server that this
// process starts, and that ends with it.
#pragma once

#include <string>

namespace tavix::platform {

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    // Stops the server and waits for it.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts the server (`width` x `height`, 24 bits, no TCP) and waits at most
    // `timeoutMs` until it accepts clients. False, with `error` set, when the
    // server program is missing, ends early or does not answer in time; on
    // systems without X servers it is always false.
    bool start(int width, int height, int timeoutMs, std::string* error);
    // The display's name (":12"), empty before a successful start.
    const std::string& name() const { return name_; }
    // Stops the server now; called by the destructor too.
    void stop();

private:
    long long pid_ = 0;
    std::string name_;
};

}  // namespace tavix::platform

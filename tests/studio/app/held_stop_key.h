// Ctrl+Alt+Shift+X grabbed by another X client of the test, as a program that
// holds it would, for as long as the object lives.
#pragma once

typedef struct _XDisplay Display;

namespace vantor::test {

class HeldStopKey {
public:
    HeldStopKey();
    ~HeldStopKey();
    HeldStopKey(const HeldStopKey&) = delete;
    HeldStopKey& operator=(const HeldStopKey&) = delete;

    bool held() const { return held_; }

private:
    Display* display_ = nullptr;
    bool held_ = false;
};

}  // namespace vantor::test

// The desktop's capture source on Linux: X11 RECORD on an X desktop. A Wayland
// compositor gives no client the input of other windows, so there the source
// refuses with the reason.
#include "common/native.h"
#include "x11/x11_record_capture.h"

namespace tavix::platform {

namespace {

class RefusedCapture : public CaptureSource {
public:
    explicit RefusedCapture(std::string reason) : reason_(std::move(reason)) {}
    bool start(Deliver, std::string* error) override
    {
        if (error)
            *error = reason_;
        return false;
    }
    void stop() override {}

private:
    std::string reason_;
};

}  // namespace

std::unique_ptr<CaptureSource> native::createCaptureSource()
{
    const BackendChoice& backend = sessionBackend();
    switch (backend.backend) {
    case Backend::X11: return std::make_unique<x11::RecordCapture>();
    case Backend::Wlroots:
    case Backend::Gnome:
        return std::make_unique<RefusedCapture>(
            "recording live input is not possible on Wayland: the compositor gives no program"
            " the pointer and keys of other windows, and reading the input devices needs raw"
            " device access (root or the input group)");
    default:
        return std::make_unique<RefusedCapture>("no desktop to record (" + backend.reason + ")");
    }
}

}  // namespace tavix::platform

#include "screencopy_screen.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include <wayland-client.h>

#include "tavix/platform/log.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace tavix::platform::wayland {

namespace {

// Kept buffers beyond which unused ones of other sizes are dropped.
constexpr std::size_t kKeptBuffers = 4;

// The shm formats the engine reads: 32-bit pixels, little endian.
bool blueFirst(std::uint32_t format)
{
    return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
}
bool redFirst(std::uint32_t format)
{
    return format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}

}  // namespace

struct ScreencopyScreen::Frame {
    std::uint32_t format = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool offered = false;    // a shm buffer was described
    bool described = false;  // every buffer type was described
    std::uint32_t flags = 0;
    bool ready = false;
    bool failed = false;
};

namespace {

using Frame = ScreencopyScreen::Frame;

Frame* frameOf(void* data)
{
    return static_cast<Frame*>(data);
}

void onBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
              std::uint32_t height, std::uint32_t stride)
{
    Frame* frame = frameOf(data);
    frame->format = format;
    frame->width = int(width);
    frame->height = int(height);
    frame->stride = int(stride);
    frame->offered = true;
}

void onFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags)
{
    frameOf(data)->flags = flags;
}

void onReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    frameOf(data)->ready = true;
}

void onFailed(void* data, zwlr_screencopy_frame_v1*)
{
    frameOf(data)->failed = true;
}

void onDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t)
{
}

void onDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}

void onBufferDone(void* data, zwlr_screencopy_frame_v1*)
{
    frameOf(data)->described = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    onBuffer, onFlags, onReady, onFailed, onDamage, onDmabuf, onBufferDone,
};

// Rows top to bottom and bytes blue, green, red, unused, in place.
void toEngineOrder(ShmBuffer& buffer, bool upsideDown)
{
    if (upsideDown) {
        std::vector<std::uint8_t> row(std::size_t(buffer.stride));
        for (int top = 0, bottom = buffer.height - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* a = buffer.data + std::size_t(top) * buffer.stride;
            std::uint8_t* b = buffer.data + std::size_t(bottom) * buffer.stride;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }
    if (redFirst(buffer.format)) {
        for (int y = 0; y < buffer.height; ++y) {
            std::uint8_t* pixel = buffer.data + std::size_t(y) * buffer.stride;
            for (int x = 0; x < buffer.width; ++x, pixel += 4)
                std::swap(pixel[0], pixel[2]);
        }
    }
}

}  // namespace

ScreencopyScreen::ScreencopyScreen(Session& session) : session_(session) {}

ShmBuffer* ScreencopyScreen::bufferFor(int width, int height, int stride, std::uint32_t format)
{
    for (auto& buffer : buffers_) {
        bool expected = false;
        if (buffer->fits(width, height, stride, format)
            && buffer->inUse.compare_exchange_strong(expected, true))
            return buffer.get();
    }
    // Room for the new one: unused buffers of other sizes go first.
    for (auto it = buffers_.begin(); it != buffers_.end() && buffers_.size() >= kKeptBuffers;) {
        if (!(*it)->inUse)
            it = buffers_.erase(it);
        else
            ++it;
    }
    std::unique_ptr<ShmBuffer> created =
        ShmBuffer::create(session_.shm(), width, height, stride, format);
    if (!created)
        return nullptr;
    created->inUse = true;
    buffers_.push_back(std::move(created));
    return buffers_.back().get();
}

PixelBuffer ScreencopyScreen::grab(const Rect& area)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    const Output* output = session_.primary();
    if (!output)
        return {};
    const Rect place = outputPlace(*output);
    const Rect wanted = areaOnScreen(area, place.width, place.height);
    if (wanted.isEmpty())
        return {};

    Frame frame;
    // The pointer is left out: it is not part of what a script looks for.
    zwlr_screencopy_frame_v1* proxy = wanted == Rect{0, 0, place.width, place.height}
        ? zwlr_screencopy_manager_v1_capture_output(session_.screencopy(), 0, output->output)
        : zwlr_screencopy_manager_v1_capture_output_region(session_.screencopy(), 0, output->output,
                                                           wanted.x, wanted.y, wanted.width,
                                                           wanted.height);
    zwlr_screencopy_frame_v1_add_listener(proxy, &kFrameListener, &frame);
    const bool v3 = zwlr_screencopy_frame_v1_get_version(proxy) >= 3;
    ShmBuffer* buffer = nullptr;
    bool ok = session_.dispatchUntil(
        [&] { return frame.failed || (v3 ? frame.described : frame.offered); });
    ok = ok && !frame.failed && frame.offered;
    if (ok && !blueFirst(frame.format) && !redFirst(frame.format)) {
        logLine("Wayland: screencopy offers shm format " + std::to_string(frame.format)
                + ", not a 32-bit one the engine reads");
        ok = false;
    }
    if (ok) {
        buffer = bufferFor(frame.width, frame.height, frame.stride, frame.format);
        ok = buffer != nullptr;
    }
    if (ok) {
        zwlr_screencopy_frame_v1_copy(proxy, buffer->buffer);
        ok = session_.dispatchUntil([&] { return frame.ready || frame.failed; }) && frame.ready;
    }
    zwlr_screencopy_frame_v1_destroy(proxy);
    if (!ok) {
        if (frame.failed)
            logLine("Wayland: the compositor failed the screencopy frame");
        if (buffer)
            buffer->inUse = false;
        return {};
    }
    toEngineOrder(*buffer, frame.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT);

    PixelBuffer pixels;
    pixels.width = buffer->width;
    pixels.height = buffer->height;
    pixels.bytesPerLine = buffer->stride;
    // The buffer lends the shared memory; its last copy hands it back.
    pixels.pixels = std::shared_ptr<std::uint8_t>(
        buffer->data, [buffer](std::uint8_t*) { buffer->inUse = false; });
    return pixels;
}

}  // namespace tavix::platform::wayland

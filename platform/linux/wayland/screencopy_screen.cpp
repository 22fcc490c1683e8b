#include "screencopy_screen.h"

#include <algorithm>
#include <cmath>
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

// The smallest rectangle holding both.
Rect united(const Rect& a, const Rect& b)
{
    const long long left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const long long right =
        std::max(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom =
        std::max(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

// The part of `a` inside `b`; empty when none.
Rect overlap(const Rect& a, const Rect& b)
{
    const long long left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const long long right =
        std::min(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom =
        std::min(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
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
    std::vector<const Output*> shown;
    const DesktopMap map = session_.desktop(&shown);
    if (shown.empty())
        return {};
    const Rect whole{0, 0, map.places.front().width, map.places.front().height};
    const Rect wanted = areaOnScreen(area, whole.width, whole.height);
    if (wanted.isEmpty())
        return {};
    return grabOutput(*shown.front(), wanted, whole, map.scale);
}

std::vector<Monitor> ScreencopyScreen::monitors()
{
    std::lock_guard<std::mutex> guard(session_.lock());
    // Monitors come and go: their announcements are handled first.
    session_.roundtrip();
    const DesktopMap map = session_.desktop();
    std::vector<Monitor> result;
    for (const Rect& place : map.places)
        result.push_back(Monitor{place, map.scale, result.empty()});
    return result;
}

PixelBuffer ScreencopyScreen::grabDesktop(const Rect& area)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    std::vector<const Output*> shown;
    const DesktopMap map = session_.desktop(&shown);
    if (shown.empty() || area.isWholeScreen())
        return {};
    Rect bounds = map.places.front();
    for (const Rect& place : map.places)
        bounds = united(bounds, place);
    if (!bounds.contains(area))
        return {};
    const Rect wanted = area;
    PixelBuffer result = PixelBuffer::allocate(wanted.width, wanted.height);
    if (result.isNull())
        return {};
    std::memset(result.pixels.get(), 0, std::size_t(result.bytesPerLine) * result.height);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rect& place = map.places[i];
        const Rect part = overlap(wanted, place);
        if (part.isEmpty())
            continue;
        const Rect local{part.x - place.x, part.y - place.y, part.width, part.height};
        const PixelBuffer pixels =
            grabOutput(*shown[i], local, Rect{0, 0, place.width, place.height}, map.scale);
        if (pixels.isNull())
            return {};
        const int rows = std::min(part.height, pixels.height);
        const std::size_t bytes = std::size_t(std::min(part.width, pixels.width)) * 4;
        for (int y = 0; y < rows; ++y)
            std::memcpy(result.pixels.get()
                            + std::size_t(part.y - wanted.y + y) * result.bytesPerLine
                            + std::size_t(part.x - wanted.x) * 4,
                        pixels.pixels.get() + std::size_t(y) * pixels.bytesPerLine, bytes);
    }
    return result;
}

PixelBuffer ScreencopyScreen::grabOutput(const Output& output, const Rect& area, const Rect& whole,
                                         double scale)
{
    // A region is asked for in layout pixels: exact only where they are the
    // device's. Elsewhere the whole output is grabbed and the area lent out of it.
    const bool entire = area == whole || std::abs(scale - 1.0) > 1e-3;
    const Rect wanted = area;
    Frame frame;
    // The pointer is left out: it is not part of what a script looks for.
    zwlr_screencopy_frame_v1* proxy = entire
        ? zwlr_screencopy_manager_v1_capture_output(session_.screencopy(), 0, output.output)
        : zwlr_screencopy_manager_v1_capture_output_region(session_.screencopy(), 0, output.output,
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
    if (!entire || area == whole)
        return pixels;
    if (!Rect{0, 0, pixels.width, pixels.height}.contains(area)) {
        logLine("Wayland: the output's frame is " + std::to_string(pixels.width) + "x"
                + std::to_string(pixels.height) + ", not the " + std::to_string(whole.width) + "x"
                + std::to_string(whole.height) + " of its place (a rotated output?)");
        return {};
    }
    // The area's rows within the whole frame, sharing its memory.
    PixelBuffer part = pixels;
    part.width = area.width;
    part.height = area.height;
    part.pixels = std::shared_ptr<std::uint8_t>(
        pixels.pixels,
        pixels.pixels.get() + std::size_t(area.y) * pixels.bytesPerLine + std::size_t(area.x) * 4);
    return part;
}

}  // namespace tavix::platform::wayland

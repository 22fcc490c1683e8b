// The monitor's PipeWire stream read in process: a thread of libpipewire's
// takes every frame Mutter sends and keeps the newest, in the engine's pixel
// order, so that a grab costs a copy and never a round trip to the compositor.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tavix/platform/geometry.h"
#include "tavix/platform/pixels.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_pod;

namespace tavix::platform::gnome {

class PipewireFrames {
public:
    // Connects to PipeWire node `node` (the default PipeWire daemon, or
    // PIPEWIRE_REMOTE); null with `error` set when PipeWire refuses.
    static std::unique_ptr<PipewireFrames> connect(std::uint32_t node, std::string* error);
    ~PipewireFrames();

    using Clock = std::chrono::steady_clock;

    // Copies `area` (frame pixels, inside the frame) of the newest frame; a
    // null buffer when there is none yet or the area is outside it.
    PixelBuffer copy(const Rect& area);
    // The frame's size; empty before the first frame.
    Rect size();
    // How many frames have come, and when the last one did.
    std::uint64_t count();
    Clock::time_point lastAt();
    // Waits up to `timeoutMs` for frame number `after` + 1 or later; true when it came.
    bool waitBeyond(std::uint64_t after, int timeoutMs);

    // Why the stream stopped (empty while it runs).
    std::string failure();

    // Handlers of the stream, on libpipewire's thread.
    void onFormat(const spa_pod* param);
    void onProcess();
    void onState(int state, const char* error);

private:
    PipewireFrames() = default;

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;

    // Written on libpipewire's thread only.
    std::uint32_t format_ = 0;
    int formatWidth_ = 0;
    int formatHeight_ = 0;
    std::vector<std::uint8_t> back_;

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint8_t> front_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t count_ = 0;
    Clock::time_point at_;
    std::string failure_;
};

}  // namespace tavix::platform::gnome

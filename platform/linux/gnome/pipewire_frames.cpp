#include "pipewire_frames.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>

#include <algorithm>
#include <cstring>

#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

struct PipewireFrames::Hooks {
    spa_hook stream{};
    pw_stream_events events{};
};

namespace {

PipewireFrames* framesOf(void* data)
{
    return static_cast<PipewireFrames*>(data);
}

void streamState(void* data, pw_stream_state old, pw_stream_state state, const char* error)
{
    if (old != PW_STREAM_STATE_UNCONNECTED || state == PW_STREAM_STATE_ERROR)
        framesOf(data)->onState(int(state), error);
}

void streamParam(void* data, std::uint32_t id, const spa_pod* param)
{
    if (id == SPA_PARAM_Format && param)
        framesOf(data)->onFormat(param);
}

void streamProcess(void* data)
{
    framesOf(data)->onProcess();
}

// Blue first (as the engine keeps pixels) or red first, four bytes each.
bool redFirst(std::uint32_t format)
{
    return format == SPA_VIDEO_FORMAT_RGBx || format == SPA_VIDEO_FORMAT_RGBA;
}

}  // namespace

std::unique_ptr<PipewireFrames> PipewireFrames::connect(std::uint32_t node, std::string* error)
{
    pw_init(nullptr, nullptr);
    std::unique_ptr<PipewireFrames> frames(new PipewireFrames);
    frames->hooks_ = std::make_unique<Hooks>();
    frames->hooks_->events.version = PW_VERSION_STREAM_EVENTS;
    frames->hooks_->events.state_changed = streamState;
    frames->hooks_->events.param_changed = streamParam;
    frames->hooks_->events.process = streamProcess;

    frames->loop_ = pw_thread_loop_new("tavix-frames", nullptr);
    if (!frames->loop_) {
        *error = "no PipeWire loop";
        return nullptr;
    }
    frames->context_ = pw_context_new(pw_thread_loop_get_loop(frames->loop_), nullptr, 0);
    if (!frames->context_ || pw_thread_loop_start(frames->loop_) < 0) {
        *error = "no PipeWire context";
        return nullptr;
    }
    pw_thread_loop_lock(frames->loop_);
    frames->core_ = pw_context_connect(frames->context_, nullptr, 0);
    if (!frames->core_) {
        pw_thread_loop_unlock(frames->loop_);
        const char* remote = std::getenv("PIPEWIRE_REMOTE");
        *error = std::string("PipeWire refuses a connection (") + (remote ? remote : "pipewire-0")
            + ": " + std::strerror(errno) + ")";
        return nullptr;
    }
    frames->stream_ =
        pw_stream_new(frames->core_, "tavix-screen",
                      pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                        "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    pw_stream_add_listener(frames->stream_, &frames->hooks_->stream, &frames->hooks_->events,
                           frames.get());

    std::uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle size{1920, 1080}, smallest{1, 1}, largest{16384, 16384};
    spa_fraction rate{0, 1}, slowest{0, 1}, fastest{1000, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
    const int result = pw_stream_connect(
        frames->stream_, PW_DIRECTION_INPUT, node,
        pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    pw_thread_loop_unlock(frames->loop_);
    if (result < 0) {
        *error = std::string("PipeWire refuses the stream of node ") + std::to_string(node) + " ("
            + spa_strerror(result) + ")";
        return nullptr;
    }
    return frames;
}

PipewireFrames::~PipewireFrames()
{
    if (loop_)
        pw_thread_loop_stop(loop_);
    if (stream_) {
        // Our own disconnection is no failure to report.
        spa_hook_remove(&hooks_->stream);
        pw_stream_destroy(stream_);
    }
    if (core_)
        pw_core_disconnect(core_);
    if (context_)
        pw_context_destroy(context_);
    if (loop_)
        pw_thread_loop_destroy(loop_);
}

void PipewireFrames::onState(int state, const char* error)
{
    if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED)
        return;
    const std::string why = state == PW_STREAM_STATE_ERROR
        ? std::string("the stream failed: ") + (error ? error : "no reason given")
        : std::string("the stream was disconnected");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_.empty())
            return;
        failure_ = why;
    }
    arrived_.notify_all();
    logLine("GNOME: the monitor's PipeWire stream stopped (" + why + ")");
}

void PipewireFrames::onFormat(const spa_pod* param)
{
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0)
        return;
    format_ = info.format;
    formatWidth_ = int(info.size.width);
    formatHeight_ = int(info.size.height);

    std::uint8_t buffer[256];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1];
    // Memory we can map; Mutter without a GPU sends exactly these.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    pw_stream_update_params(stream_, params, 1);
}

void PipewireFrames::onProcess()
{
    // Only the newest queued frame matters.
    pw_buffer* newest = nullptr;
    while (pw_buffer* next = pw_stream_dequeue_buffer(stream_)) {
        if (newest)
            pw_stream_queue_buffer(stream_, newest);
        newest = next;
    }
    if (!newest)
        return;
    const spa_buffer* buffer = newest->buffer;
    const spa_data& data = buffer->datas[0];
    const int width = formatWidth_, height = formatHeight_;
    const bool usable = buffer->n_datas > 0 && data.data && data.chunk && width > 0 && height > 0
        && !(data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) && data.chunk->size > 0;
    if (usable) {
        const std::size_t rowBytes = std::size_t(width) * 4;
        const std::size_t stride =
            data.chunk->stride > 0 ? std::size_t(data.chunk->stride) : rowBytes;
        const std::size_t offset = data.chunk->offset;
        // A frame that does not hold every row is not taken.
        if (stride >= rowBytes
            && offset + stride * std::size_t(height - 1) + rowBytes <= data.maxsize) {
            back_.resize(rowBytes * std::size_t(height));
            const auto* source = static_cast<const std::uint8_t*>(data.data) + offset;
            for (int y = 0; y < height; ++y)
                std::memcpy(back_.data() + rowBytes * std::size_t(y),
                            source + stride * std::size_t(y), rowBytes);
            if (redFirst(format_))
                for (std::size_t i = 0; i < back_.size(); i += 4)
                    std::swap(back_[i], back_[i + 2]);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                front_.swap(back_);
                width_ = width;
                height_ = height;
                ++count_;
                at_ = Clock::now();
            }
            arrived_.notify_all();
        }
    }
    pw_stream_queue_buffer(stream_, newest);
}

PixelBuffer PipewireFrames::copy(const Rect& area)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0 || !Rect{0, 0, width_, height_}.contains(area))
        return {};
    PixelBuffer pixels = PixelBuffer::allocate(area.width, area.height);
    if (pixels.isNull())
        return {};
    const std::size_t rowBytes = std::size_t(width_) * 4;
    const std::size_t wanted = std::size_t(area.width) * 4;
    for (int y = 0; y < area.height; ++y)
        std::memcpy(pixels.pixels.get() + pixels.bytesPerLine * y,
                    front_.data() + rowBytes * std::size_t(area.y + y) + std::size_t(area.x) * 4,
                    wanted);
    return pixels;
}

Rect PipewireFrames::size()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return count_ ? Rect{0, 0, width_, height_} : Rect{};
}

std::uint64_t PipewireFrames::count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

PipewireFrames::Clock::time_point PipewireFrames::lastAt()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return at_;
}

bool PipewireFrames::waitBeyond(std::uint64_t after, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return count_ > after || !failure_.empty();
    }) && count_ > after;
}

std::string PipewireFrames::failure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

}  // namespace tavix::platform::gnome

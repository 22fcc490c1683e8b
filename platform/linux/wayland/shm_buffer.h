// A wl_shm buffer in memory of our own (memfd), which the compositor copies
// frames into and the engine reads without another copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_shm;
struct wl_buffer;

namespace tavix::platform::wayland {

struct ShmBuffer {
    static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format);
    ~ShmBuffer();

    bool fits(int w, int h, int s, std::uint32_t f) const
    {
        return width == w && height == h && stride == s && format == f;
    }

    wl_buffer* buffer = nullptr;
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint32_t format = 0;
    // Lent to a grab's pixel buffer until its last copy is gone.
    std::atomic<bool> inUse{false};
};

// A file of `size` bytes in memory, for buffers and keymaps; -1 on failure (logged).
int memoryFile(const char* name, std::size_t size);

}  // namespace tavix::platform::wayland

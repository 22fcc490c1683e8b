#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <wayland-client.h>

#include "tavix/platform/log.h"

namespace tavix::platform::wayland {

int memoryFile(const char* name, std::size_t size)
{
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        logLine(std::string("Wayland: memfd_create failed: ") + std::strerror(errno));
        return -1;
    }
    if (ftruncate(fd, off_t(size)) != 0) {
        logLine(std::string("Wayland: ftruncate failed: ") + std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format)
{
    if (width <= 0 || height <= 0 || stride < width * 4)
        return nullptr;
    auto buffer = std::make_unique<ShmBuffer>();
    buffer->size = std::size_t(stride) * std::size_t(height);
    const int fd = memoryFile("tavix-screencopy", buffer->size);
    if (fd < 0)
        return nullptr;
    void* data = mmap(nullptr, buffer->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        logLine(std::string("Wayland: mmap failed: ") + std::strerror(errno));
        close(fd);
        return nullptr;
    }
    buffer->data = static_cast<std::uint8_t*>(data);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(buffer->size));
    buffer->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    wl_shm_pool_destroy(pool);
    close(fd);
    buffer->width = width;
    buffer->height = height;
    buffer->stride = stride;
    buffer->format = format;
    return buffer;
}

ShmBuffer::~ShmBuffer()
{
    if (buffer)
        wl_buffer_destroy(buffer);
    if (data)
        munmap(data, size);
}

}  // namespace tavix::platform::wayland

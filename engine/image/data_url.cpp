#include "image/data_url.h"

#include <cstring>

namespace tavix::image {

namespace {
constexpr char kDataImagePrefix[] = "data:image/";
constexpr char kBase64Marker[] = "base64,";
}  // namespace

const char* dataUrlPayload(const char* text)
{
    if (!text || std::strncmp(text, kDataImagePrefix, sizeof kDataImagePrefix - 1) != 0)
        return nullptr;
    const char* marker = std::strstr(text, kBase64Marker);
    return marker ? marker + sizeof kBase64Marker - 1 : nullptr;
}

}  // namespace tavix::image

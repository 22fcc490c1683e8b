#include "gif_canvas.h"

#include <algorithm>

namespace tavix::core {

namespace {

constexpr int kHeaderBytes = 13;  // signature, version, logical screen descriptor
constexpr char kExtension = 0x21;
constexpr char kImageDescriptor = 0x2c;
constexpr int kDescriptorBytes = 10;

int word(const QByteArray& bytes, int at)
{
    return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8;
}

}  // namespace

QSize gifCanvasBound(const QByteArray& head)
{
    if (head.size() < kHeaderBytes || !head.startsWith("GIF8"))
        return {};
    const int screenWidth = word(head, 6), screenHeight = word(head, 8);
    const quint8 flags = quint8(head.at(10));
    qint64 at = kHeaderBytes + ((flags & 0x80) ? 3 << ((flags & 7) + 1) : 0);
    // Extensions (comments, frame controls, loops) come before the first frame:
    // an introducer, a label and sub-blocks until an empty one.
    while (at < head.size() && head.at(int(at)) == kExtension) {
        at += 2;
        while (at < head.size() && head.at(int(at)) != 0)
            at += 1 + quint8(head.at(int(at)));
        ++at;
    }
    if (at + kDescriptorBytes > head.size() || head.at(int(at)) != kImageDescriptor)
        return {};
    const int i = int(at);
    const int right = word(head, i + 1) + word(head, i + 5);
    const int bottom = word(head, i + 3) + word(head, i + 7);
    return {std::max(screenWidth, right), std::max(screenHeight, bottom)};
}

}  // namespace tavix::core

#include "picture_claims.h"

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

quint32 dword(const QByteArray& bytes, int at)
{
    return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16;
}

quint32 bigEndian(const QByteArray& bytes, int at)
{
    return quint32(quint8(bytes.at(at))) << 24 | quint32(quint8(bytes.at(at + 1))) << 16
        | quint32(quint8(bytes.at(at + 2))) << 8 | quint8(bytes.at(at + 3));
}

constexpr int kIcoHeaderBytes = 6, kIcoEntryBytes = 16;
// A PNG signature, then the IHDR chunk's length and type; width and height follow.
const QByteArray kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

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

qint64 icoLargestClaim(const QByteArray& head)
{
    if (head.size() < kIcoHeaderBytes)
        return 0;
    qint64 largest = 0;
    const int entries = word(head, 4);
    for (int i = 0; i < entries; ++i) {
        const int at = kIcoHeaderBytes + i * kIcoEntryBytes;
        if (at + kIcoEntryBytes > head.size())
            break;
        largest = std::max<qint64>(largest, dword(head, at + 8));
    }
    // Wherever the reader finds a PNG (it reads from where it stands when an
    // entry's offset cannot be reached), it decodes it without a size check.
    for (int at = head.indexOf(kPngStart); at >= 0 && at + kPngStart.size() + 8 <= head.size();
         at = head.indexOf(kPngStart, at + 1)) {
        // In floating point: two 32-bit sides times 4 bytes overflow 64 bits.
        const double bytes = 4.0 * bigEndian(head, at + kPngStart.size())
            * bigEndian(head, at + kPngStart.size() + 4);
        largest = std::max(largest, qint64(std::min(bytes, 0x1p62)));
    }
    return largest;
}

}  // namespace tavix::core

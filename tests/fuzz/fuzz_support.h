// What every fuzz target shares: a quiet Qt log, a reader that cuts the
// fuzzer's input into the arguments of one call, and checks that stop the
// run with a report when a parser's own promise is broken.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavix::fuzz {

// The parsers log every refusal; a line per input would slow a run down to a
// crawl. TAVIX_FUZZ_LOG=1 keeps the lines, to read while replaying one input.
// A QCoreApplication, when there is none yet, gives the image plugins and codecs the set-up they
// have in the studio and the engine.
inline void setUp()
{
    if (qEnvironmentVariableIntValue("TAVIX_FUZZ_LOG") == 0)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (QCoreApplication::instance())
        return;  // replayed by a test that has its own
    static int argc = 1;
    static char name[] = "tavix_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The input read from its front: small fields first, then the rest as one block.
// Seeds written by make_seeds.cpp follow the same layout.
class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // One byte (0 when the input is used up).
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A block of as many bytes as the next byte says.
    QByteArray shortBlock()
    {
        const std::size_t length = std::min<std::size_t>(byte(), size_ - pos_);
        return take(length);
    }
    QByteArray rest() { return take(size_ - pos_); }
    // As a C text crosses the engine's interface: up to the first zero byte.
    QByteArray restAsCText() { return QByteArray(rest().constData()); }

private:
    QByteArray take(std::size_t length)
    {
        const QByteArray block(reinterpret_cast<const char*>(data_ + pos_), int(length));
        pos_ += length;
        return block;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// PNG chunks with their checksums recomputed: a mutated header would otherwise
// never get past the checksum, and the decoder's handling of what the header
// claims (sizes above all) would go untried. Other bytes are left as they are.
inline QByteArray withPngChecksums(QByteArray png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return png;
    const auto be32 = [&](int at) {
        return quint32(uchar(png[at])) << 24 | quint32(uchar(png[at + 1])) << 16
            | quint32(uchar(png[at + 2])) << 8 | quint32(uchar(png[at + 3]));
    };
    for (int at = 8; at + 12 <= png.size();) {
        const quint32 length = be32(at);
        if (length > quint32(png.size() - at - 12))
            break;
        quint32 crc = 0xFFFFFFFFu;
        for (int i = at + 4; i < at + 8 + int(length); ++i) {
            crc ^= uchar(png[i]);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        const int end = at + 8 + int(length);
        for (int i = 0; i < 4; ++i)
            png[end + i] = char(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return png;
}

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace tavix::fuzz

// A promise of the code under test; breaking it is a finding like a crash.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : tavix::fuzz::fail(#condition, __FILE__, __LINE__))

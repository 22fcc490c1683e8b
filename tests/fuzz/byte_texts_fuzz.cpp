// Hex and Base64 texts of the utils family, as the exports hand them their
// arguments: hex to bytes and back, Base64 both ways.
#include <cstring>

#include "fuzz_support.h"
#include "services/codec/codec_service.h"

using namespace tavix;

namespace {

constexpr int kArray = 16384;  // the result arrays of these functions

void hexToByteAndBack(const QByteArray& text)
{
    int length = -1;
    const char* bytes = codec::hexToByte(text, &length);
    FUZZ_CHECK(length >= 0 && length <= kArray);
    // Every byte reported must be readable.
    const QByteArray copy(bytes, length);
    const char* hex =
        codec::byteToHex(reinterpret_cast<const unsigned char*>(copy.constData()), length);
    if (length <= (kArray - 1) / 2)
        FUZZ_CHECK(QByteArray(hex) == copy.toHex());
    else
        FUZZ_CHECK(hex[0] == '\0');
}

void byteToHexAndBack(const QByteArray& bytes)
{
    const char* hex =
        codec::byteToHex(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    if (bytes.size() > (kArray - 1) / 2) {
        FUZZ_CHECK(hex[0] == '\0');
        return;
    }
    FUZZ_CHECK(std::strlen(hex) == std::size_t(bytes.size()) * 2);
    int length = -1;
    const char* back = codec::hexToByte(QByteArray(hex), &length);
    FUZZ_CHECK(length == bytes.size() && QByteArray(back, length) == bytes);
}

void encodeBase64AndBack(const QByteArray& bytes)
{
    const char* text = codec::encodeBase64(bytes.constData(), bytes.size());
    const qint64 expected = (qint64(bytes.size()) + 2) / 3 * 4;
    if (expected > kArray - 1) {
        FUZZ_CHECK(text[0] == '\0');
        return;
    }
    FUZZ_CHECK(QByteArray(text) == bytes.toBase64());
    int length = -1;
    const char* back = codec::decodeBase64(QByteArray(text), &length);
    // Decoding passes the bytes through UTF-8, so only valid UTF-8 comes back unchanged.
    const QByteArray asUtf8 = QString::fromUtf8(bytes).toUtf8();
    FUZZ_CHECK(length == (asUtf8.size() < kArray ? asUtf8.size() : 0));
    FUZZ_CHECK(QByteArray(back, length) == asUtf8.left(length));
}

void decodeBase64(const QByteArray& text)
{
    int length = -1;
    const char* bytes = codec::decodeBase64(text, &length);
    FUZZ_CHECK(length >= 0 && length < kArray);
    FUZZ_CHECK(bytes[length] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    switch (in.byte() % 4) {
    case 0: hexToByteAndBack(in.restAsCText()); break;
    case 1: byteToHexAndBack(in.rest()); break;
    case 2: encodeBase64AndBack(in.rest()); break;
    default: decodeBase64(in.restAsCText()); break;
    }
    return 0;
}

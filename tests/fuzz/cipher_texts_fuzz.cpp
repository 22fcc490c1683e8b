// The AES, DES and RC4 texts in both directions, with keys and texts as the
// exports pass them (C texts: up to the first zero byte). A text enciphered
// and deciphered again with the same key must come back.
#include <cstring>

#include "fuzz_support.h"
#include "services/codec/codec_service.h"

using namespace tavix;

namespace {

constexpr int kLimit = 16383;  // text bytes a result array holds

using Cipher = const char* (*)(const QByteArray&, const QByteArray&);

void roundTrip(Cipher encode, Cipher decode, const QByteArray& plain, const QByteArray& key)
{
    const QByteArray cipher(encode(plain, key));
    FUZZ_CHECK(cipher.size() <= kLimit);
    const QByteArray back(decode(cipher, key));
    FUZZ_CHECK(back.size() <= kLimit);
    if (!cipher.isEmpty())
        FUZZ_CHECK(back == plain);
}

const char* encodeAes(const QByteArray& src, const QByteArray& key)
{
    return codec::encodeAes(QString::fromUtf8(src), QString::fromUtf8(key));
}

const char* decodeAes(const QByteArray& src, const QByteArray& key)
{
    return codec::decodeAes(QString::fromUtf8(src), QString::fromUtf8(key));
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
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
    const int operation = in.byte() % 6;
    const QByteArray key(in.shortBlock().constData());
    const QByteArray text = in.restAsCText();
    switch (operation) {
    case 0:
        // Deciphered AES comes back in Latin-1: only ASCII survives a round trip.
        if (isAscii(text))
            roundTrip(encodeAes, decodeAes, text, key);
        else
            FUZZ_CHECK(std::strlen(encodeAes(text, key)) <= kLimit);
        break;
    case 1: FUZZ_CHECK(std::strlen(decodeAes(text, key)) <= kLimit); break;
    case 2: roundTrip(codec::encodeDes, codec::decodeDes, text, key); break;
    case 3: FUZZ_CHECK(std::strlen(codec::decodeDes(text, key)) <= kLimit); break;
    case 4:
        if (!key.isEmpty())
            roundTrip(codec::encodeRc4, codec::decodeRc4, text, key);
        else
            FUZZ_CHECK(*codec::encodeRc4(text, key) == '\0');
        break;
    default: FUZZ_CHECK(std::strlen(codec::decodeRc4(text, key)) <= kLimit); break;
    }
    return 0;
}

// Pictures through the engine's decode-and-size check (TX_image_fromBytes,
// picture files, QR and OCR inputs): whatever the bytes claim, a picture comes
// out only within the size limit, and anything else is a clean refusal.
#include "core/image_file.h"
#include "fuzz_support.h"

using namespace tavix;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        fuzz::withPngChecksums(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QImage picture = core::decodeImageBytes(bytes);
    if (!picture.isNull())
        FUZZ_CHECK(qint64(picture.width()) * picture.height() * 4 <= core::kMaxDecodedBytes);
    return 0;
}

// Pictures handed to the visual actions and TX_image_fromBase64 as data URLs
// and Base64 text: the URL's parts found, the Base64 decoded (characters
// outside the alphabet skipped), the bytes decoded with the size check.
#include <cstring>

#include "fuzz_support.h"
#include "image/data_url.h"
#include "image/image_codec.h"

using namespace tavix;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const QByteArray text = in.restAsCText();
    const char* payload = image::dataUrlPayload(text.constData());
    if (payload) {
        // The payload lies inside the text, after "base64,".
        FUZZ_CHECK(payload >= text.constData() + 7 && payload <= text.constData() + text.size());
        FUZZ_CHECK(std::strncmp(payload - 7, "base64,", 7) == 0);
    }
    const QImage picture =
        image::decodeBase64Image(QByteArray(payload ? payload : text.constData()));
    if (!picture.isNull())
        FUZZ_CHECK(qint64(picture.width()) * picture.height() * 4 <= image::kMaxDecodedBytes);
    return 0;
}

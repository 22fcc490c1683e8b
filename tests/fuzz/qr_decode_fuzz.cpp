// QR decoding (TX_utils_decodeQRCode and ...Image): picture bytes through the
// engine's decode, or raw gray pixels of any size, into the barcode reader.
#include <QImage>

#include "core/image_file.h"
#include "fuzz_support.h"
#include "services/qr/qr_reader.h"

using namespace tavix;

namespace {

// A gray picture of the size the first two bytes give, filled with the rest.
QImage grayPicture(fuzz::Input& in)
{
    const int width = 1 + in.byte();
    const int height = 1 + in.byte();
    const QByteArray pixels = in.rest();
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = pixels.isEmpty() ? 0xff : uchar(pixels.at((y * width + x) % pixels.size()));
    }
    return picture;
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
    const QImage picture = in.byte() % 2 == 0
        ? core::decodeImageBytes(fuzz::withPngChecksums(in.rest()))
        : grayPicture(in);
    const QByteArray text = qr::readBarcode(picture);
    FUZZ_CHECK(picture.isNull() ? text.isEmpty() : true);
    return 0;
}

#include "image_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtDebug>

#include "core/file_kind.h"
#include "core/picture_claims.h"

namespace tavix::core {

namespace {

// How far into a GIF or ICO its claims are looked for: past any comments and
// other extensions a real GIF has before its first frame.
constexpr qint64 kScanBytes = 1 << 20;

// The picture's first `bytes`, whatever the reader's handler left the position
// at when it read the header.
QByteArray headOf(QIODevice* device, qint64 bytes)
{
    if (!device)
        return {};
    if (device->isSequential())
        return device->peek(bytes);
    const qint64 at = device->pos();
    QByteArray head;
    if (device->seek(0))
        head = device->read(bytes);
    device->seek(at);
    return head;
}

bool refuseSize(const QSize& size)
{
    if (qint64(size.width()) * size.height() * 4 <= kMaxDecodedBytes)
        return false;
    qWarning("Refusing to decode a %d x %d picture: larger than %lld MiB", size.width(),
             size.height(), kMaxDecodedBytes >> 20);
    return true;
}

}  // namespace

QImage readImageChecked(QImageReader& reader)
{
    const QSize size = reader.size();
    if (size.isValid() && refuseSize(size))
        return {};
    // The format is told by the first bytes: the reader names it only when it
    // was given or guessed from a file name.
    const QByteArray magic = headOf(reader.device(), 4);
    // Qt's GIF reader sizes its canvas from the first frame as well as from the
    // header: a 30-byte file could make it allocate gigabytes.
    if (magic.startsWith("GIF8")) {
        const QSize canvas = gifCanvasBound(headOf(reader.device(), kScanBytes));
        if (!canvas.isValid()) {
            qWarning("Refusing to decode a GIF picture: no frame within its first %lld KiB",
                     kScanBytes >> 10);
            return {};
        }
        if (refuseSize(canvas))
            return {};
    }
    // Qt's ICO reader reads an entry in one piece of the size the entry claims,
    // and decodes a PNG inside without a size check.
    if (magic == QByteArray("\0\0\1\0", 4) || magic == QByteArray("\0\0\2\0", 4)) {
        const qint64 claim = icoLargestClaim(headOf(reader.device(), kScanBytes));
        if (claim > kMaxDecodedBytes) {
            qWarning("Refusing to decode an ICO picture claiming %lld MiB: larger than %lld MiB",
                     claim >> 20, kMaxDecodedBytes >> 20);
            return {};
        }
    }
    return reader.read();
}

QImage decodeImageBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readImageChecked(reader);
}

QImage readImageFile(const QString& path, const char* function)
{
    if (path.isEmpty() || refuseSpecialFile(path, function))
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return readImageChecked(reader);
}

bool writeImageFile(const QImage& image, const QString& path, const QByteArray& format, int quality)
{
    if (image.isNull())
        return false;
    if (path.isEmpty()) {
        qWarning("Cannot write an image: no file path");
        return false;
    }
    const QByteArray chosen =
        (format.isEmpty() ? QFileInfo(path).suffix().toLatin1() : format).toLower();
    if (chosen.isEmpty() || !QImageWriter::supportedImageFormats().contains(chosen)) {
        qWarning() << "No image writer for" << path;
        return false;
    }
    // QSaveFile would put a regular file in the place of a device or FIFO.
    if (refuseSpecialFile(path, "Cannot write the image"))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    QImageWriter writer(&file, chosen);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        qWarning() << "Cannot write" << path << ":" << writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

}  // namespace tavix::core

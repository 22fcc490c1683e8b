// Cut, copy, paste and drops: pictures travel as data URLs in clipboard text.
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include "data_url_text.h"
#include "editor_private.h"
#include "mycode_edit.h"

namespace vantor {

namespace {

// Picture files larger than this are not read.
constexpr qint64 kMaxPictureFileSize = 512 * 1024 * 1024;

bool isPictureSuffix(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

// A PNG file's bytes, when data offers them; empty otherwise.
QByteArray pngBytes(const QMimeData* data)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n");
    const QByteArray bytes = data->hasFormat(QStringLiteral("image/png"))
        ? data->data(QStringLiteral("image/png"))
        : QByteArray();
    return bytes.startsWith(signature) ? bytes : QByteArray();
}

}  // namespace

void MycodeEdit::insertPicture(const QImage& picture, const QByteArray& png)
{
    const QString name = nextDroppedImageName();
    // The PNG file it came as is the payload: written back byte for byte, and
    // nothing to encode before the next run.
    if (!png.isEmpty() && !picture.isNull())
        d->sources.remember(name, picture, QString::fromLatin1(png.toBase64()));
    insertImageResource(QUrl(name), picture);
}

void MycodeEdit::insertPictureData(const QMimeData* data, bool ownData)
{
    // Our own clipboard holds a picture, not yet its PNG file: encoding one
    // here would hold up the window.
    QByteArray png = ownData ? QByteArray() : pngBytes(data);
    QImage picture = png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
    if (picture.isNull()) {
        png.clear();
        picture = qvariant_cast<QImage>(data->imageData());
    }
    if (picture.isNull()) {
        qDebug() << "clipboard or dropped picture is empty; nothing inserted";
        return;
    }
    insertPicture(picture, png);
}

// The selection as script text: pictures as data URLs.
QMimeData* MycodeEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    QString text;
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        for (QTextBlock block = document()->findBlock(start); block.isValid();
             block = block.next()) {
            const int from = qMax(0, start - block.position());
            const int to = qMin(block.length() - 1, end - block.position());
            appendBlockScript(text, block, from, to);
            if (block.position() + block.length() > end)
                break;
            text += QLatin1Char('\n');
        }
    }
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void MycodeEdit::copy()
{
    if (!textCursor().hasSelection())
        return;
    QApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void MycodeEdit::cut()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        copy();
        cursor.removeSelectedText();
    } else {
        cursor.deleteChar();
    }
    setTextCursor(cursor);
}

void MycodeEdit::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QTextCursor cursor = textCursor();
    if (data->hasImage()) {
        insertPictureData(data, QApplication::clipboard()->ownsClipboard());
        cursor = textCursor();
    }
    if (data->hasText()) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        insertScript(cursor, data->text(), false);
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

bool MycodeEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void MycodeEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasImage()) {
        insertPictureData(source, false);
        return;
    }
    if (source->hasUrls()) {
        for (const QUrl& url : source->urls()) {
            const QString path = url.toLocalFile();
            if (path.isEmpty()) {
                qDebug() << "not a local file, nothing inserted:" << url.toString();
                continue;
            }
            if (QFileInfo(path).isFile() && isPictureSuffix(path)) {
                QFile file(path);
                const QByteArray bytes =
                    file.size() <= kMaxPictureFileSize && file.open(QIODevice::ReadOnly)
                    ? file.readAll()
                    : QByteArray();
                const QImage picture = decodePictureBytes(bytes);
                if (picture.isNull()) {
                    qDebug() << "picture file does not load, nothing inserted:" << path;
                    continue;
                }
                // A name of its own: named after the file, a later drop of the
                // same file, changed since, would replace this picture's pixels.
                QMimeData png;
                png.setData(QStringLiteral("image/png"), bytes);
                insertPicture(picture, pngBytes(&png));
            } else {
                insertTextFile(url);
            }
        }
        return;
    }
    if (source->hasText()) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        insertScript(cursor, source->text(), false);
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
}

}  // namespace vantor

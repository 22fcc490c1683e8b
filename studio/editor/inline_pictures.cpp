#include "inline_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include "script_literals.h"

namespace vantor {

namespace {

constexpr int kMaxShownWidth = 800;
constexpr int kMaxShownHeight = 600;
// Scaled copies kept, in pixels.
constexpr int kScaledCacheCost = 8 * 1024 * 1024;
// Highlighter block state of a line that ends inside a block comment.
constexpr int kInsideComment = 1;

const QColor kFault(220, 0, 0);

QString pictureName(const QTextFormat& format)
{
    return format.toImageFormat().name();
}

}  // namespace

QSize shownPictureSize(const QSize& real, int widthLimit)
{
    if (real.isEmpty())
        return real;
    const int maxWidth = widthLimit > 0 ? qMin(kMaxShownWidth, widthLimit) : kMaxShownWidth;
    if (real.width() <= maxWidth && real.height() <= kMaxShownHeight)
        return real;
    const qreal scale =
        qMin(qreal(maxWidth) / real.width(), qreal(kMaxShownHeight) / real.height());
    return QSize(qMax(1, qRound(real.width() * scale)), qMax(1, qRound(real.height() * scale)));
}

QImage documentPicture(const QTextDocument* document, const QString& name)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.userType() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return QImage();
}

bool pictureOutsideString(const QTextDocument* document, int position)
{
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return false;
    const bool startsInComment =
        block.previous().isValid() && block.previous().userState() == kInsideComment;
    return contextAt(block.text(), position - block.position(), startsInComment)
        == LineContext::Code;
}

InlinePictures::InlinePictures(QTextDocument* document)
    : QObject(document), scaled_(kScaledCacheCost)
{
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

bool InlinePictures::setWidthLimit(int width)
{
    const int old = widthLimit_;
    widthLimit_ = width;
    const auto shownWidth = [this](int limit) {
        return shownPictureSize(QSize(widest_, 1), limit).width();
    };
    return widest_ > 0 && shownWidth(old) != shownWidth(width);
}

QSizeF InlinePictures::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QImage picture = documentPicture(document, pictureName(format));
    if (picture.isNull())
        return QSizeF(16, 16);
    widest_ = qMax(widest_, picture.width());
    return shownPictureSize(picture.size(), widthLimit_);
}

void InlinePictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document,
                                int position, const QTextFormat& format)
{
    const QString name = pictureName(format);
    const QImage picture = documentPicture(document, name);
    if (picture.isNull()) {
        painter->fillRect(rect, Qt::lightGray);
    } else if (rect.size().toSize() == picture.size()) {
        painter->drawImage(rect, picture);
    } else {
        const QSize size = rect.size().toSize();
        const QString key =
            QStringLiteral("%1/%2x%3").arg(picture.cacheKey()).arg(size.width()).arg(size.height());
        QPixmap* scaled = scaled_.object(key);
        if (!scaled) {
            scaled = new QPixmap(QPixmap::fromImage(
                picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            const int cost = size.width() * size.height();
            if (!scaled_.insert(key, scaled, qMin(cost, kScaledCacheCost)))
                scaled = nullptr;  // too big to keep: the cache has deleted it
        }
        if (scaled)
            painter->drawPixmap(rect.topLeft(), *scaled);
        else
            painter->drawImage(rect, picture);
    }
    if (!pictureOutsideString(document, position))
        return;
    // Outside a string literal the script cannot run: a red frame and hatching.
    painter->save();
    painter->setBrush(
        QBrush(QColor(kFault.red(), kFault.green(), kFault.blue(), 90), Qt::BDiagPattern));
    painter->setPen(QPen(kFault, 3));
    painter->drawRect(rect.adjusted(1.5, 1.5, -1.5, -1.5));
    painter->restore();
}

}  // namespace vantor

// How the editor lays out and draws its inline pictures: whole, scaled down
// when wider than the editor or larger than 800 x 600 (the script keeps the
// picture itself), and marked when they stand outside a string literal, where
// the script around them cannot run.
#pragma once

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QTextObjectInterface>

class QTextDocument;

namespace vantor {

// The size a picture of `real` size is shown at, for an editor `widthLimit`
// pixels wide (0 or less: no editor width known yet).
QSize shownPictureSize(const QSize& real, int widthLimit);

// The picture a document holds under an image object's name; null when none.
QImage documentPicture(const QTextDocument* document, const QString& name);

// Whether the picture at document position `position` stands in code, outside
// any string literal or comment.
bool pictureOutsideString(const QTextDocument* document, int position);

class InlinePictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Takes over the drawing of image objects in document.
    explicit InlinePictures(QTextDocument* document);

    // The editor's width for pictures; true when pictures must be laid out anew.
    bool setWidthLimit(int width);
    int widthLimit() const { return widthLimit_; }

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    int widthLimit_ = 0;
    int widest_ = 0;  // the widest picture laid out so far
    // Scaled copies of big pictures, so that a repaint does not scale again.
    QCache<QString, QPixmap> scaled_;
};

}  // namespace vantor

// Tooltips of inline pictures: their real size, whether they are shown
// smaller, and the fault of a picture outside a string literal.
#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

#include "editor_private.h"
#include "inline_pictures.h"
#include "mycode_edit.h"

namespace vantor {

MycodeEdit::PictureSpot MycodeEdit::pictureAt(const QPoint& viewportPoint) const
{
    const QPointF at(viewportPoint.x() + horizontalScrollBar()->value(),
                     viewportPoint.y() + verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QTextBlock block = document()->findBlock(layout->hitTest(at, Qt::FuzzyHit));
    if (!block.isValid() || !block.layout())
        return {};
    const QPointF origin = layout->blockBoundingRect(block).topLeft();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isImageFormat())
            continue;
        for (int i = 0; i < fragment.length(); ++i) {
            const int inBlock = fragment.position() + i - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(inBlock);
            if (!line.isValid())
                continue;
            const QRectF rect(origin.x() + line.cursorToX(inBlock), origin.y() + line.y(),
                              line.cursorToX(inBlock + 1) - line.cursorToX(inBlock), line.height());
            if (rect.contains(at))
                return {
                    fragment.position() + i, fragment.charFormat().toImageFormat().name(),
                    rect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                        .toAlignedRect()};
        }
    }
    return {};
}

QString MycodeEdit::pictureToolTip(const PictureSpot& spot) const
{
    const QImage picture = pictureResource(spot.name);
    if (picture.isNull())
        return QString();
    QString tip = QStringLiteral("图片 %1 × %2").arg(picture.width()).arg(picture.height());
    const QSize shown = shownPictureSize(picture.size(), d->pictures->widthLimit());
    if (shown != picture.size())
        tip += QStringLiteral("（缩小显示为 %1 × %2）").arg(shown.width()).arg(shown.height());
    if (pictureOutsideString(document(), spot.position))
        tip += QStringLiteral("\n图片不在字符串中，脚本无法运行：请在图片两边加上双引号");
    return tip;
}

bool MycodeEdit::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const PictureSpot spot = pictureAt(help->pos());
        const QString tip = spot.name.isEmpty() ? QString() : pictureToolTip(spot);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), spot.rect);
        }
        return true;
    }
    return QTextEdit::viewportEvent(event);
}

}  // namespace vantor

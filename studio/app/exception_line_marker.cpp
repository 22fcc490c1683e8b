#include "exception_line_marker.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace vantor {

namespace {
const QColor kBand(229, 57, 53, 50);
const QColor kEdge(229, 57, 53);
}  // namespace

ExceptionLineMarker::ExceptionLineMarker(QTextEdit* editor)
    : QWidget(editor->viewport()), editor_(editor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(editor->viewport()->rect());
    editor->viewport()->installEventFilter(this);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    // Any edit: the line may no longer be the one that failed.
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed || added)
                    clear();
            });
    hide();
}

void ExceptionLineMarker::mark(int line)
{
    line_ = line > 0 && line <= editor_->document()->blockCount() ? line : 0;
    setVisible(line_ > 0);
    raise();
    update();
}

QRect ExceptionLineMarker::band() const
{
    if (line_ <= 0)
        return QRect();
    const QTextBlock block = editor_->document()->findBlockByNumber(line_ - 1);
    if (!block.isValid())
        return QRect();
    const QRectF box = editor_->document()->documentLayout()->blockBoundingRect(block);
    const int top = int(box.top()) - editor_->verticalScrollBar()->value();
    return QRect(0, top, width(), qMax(1, int(box.height())));
}

void ExceptionLineMarker::paintEvent(QPaintEvent*)
{
    const QRect line = band();
    if (line.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(line, kBand);
    painter.fillRect(QRect(line.left(), line.top(), 3, line.height()), kEdge);
}

bool ExceptionLineMarker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_->viewport() && event->type() == QEvent::Resize)
        setGeometry(editor_->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantor

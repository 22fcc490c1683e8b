// Completion of the script API while typing.
#include <QAbstractItemView>
#include <QCompleter>
#include <QDebug>
#include <QKeyEvent>
#include <QJSEngine>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCursor>

#include "editor_private.h"
#include "editor_log.h"
#include "mycode_edit.h"
#include "tavix_mgr.h"

namespace vantor {

namespace {

// Global names are offered once this many characters of one are typed.
constexpr int kMinTypedForNames = 2;

}  // namespace

void MycodeEdit::initCompleter()
{
    completer = new QCompleter(QStringList(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setWidget(this);

    // The first use of the manager builds the one script engine of the process.
    d->names = CompletionNames::fromGlobalObject(TavixMgr::instance()->engine()->globalObject());
    scriptNames = d->names.scriptNames();
    memberNames = d->names.memberNames();

    connect(this, &QTextEdit::textChanged, this, &MycodeEdit::completeAfterTextChange);
    connect(completer, QOverload<const QModelIndex&>::of(&QCompleter::highlighted), this,
            [this](const QModelIndex& index) {
                highlightedCompletion = index.data().toString();
                qCDebug(completionLog) << highlightedCompletion;
            });
    connect(completer, QOverload<const QString&>::of(&QCompleter::activated), this,
            &MycodeEdit::handleCompleterActivated);
    // Ahead of the completer's own filter, which takes the arrow keys.
    completer->popup()->installEventFilter(this);
}

// Keys reach the open popup first: the arrow keys are noted, since Return takes
// an entry only after the user moved into the list; the completer hands every
// other key to the editor's own key handling.
bool MycodeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (completer && watched == completer->popup() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: d->popupNavigated = true; break;
        default: break;
        }
    }
    return QTextEdit::eventFilter(watched, event);
}

bool MycodeEdit::completionKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        offerCompletions(true);
        return true;
    }
    QAbstractItemView* popup = completer->popup();
    if (!popup->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->popupNavigated)
            return acceptCompletion();
        popup->hide();
        return false;  // a line feed
    case Qt::Key_Tab: return acceptCompletion();
    case Qt::Key_Escape: popup->hide(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Sent to the editor rather than to the popup: move in the list all the same.
        const int rows = completer->completionModel()->rowCount();
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        const int row = qBound(0, popup->currentIndex().row() + step, rows - 1);
        popup->setCurrentIndex(completer->completionModel()->index(row, 0));
        d->popupNavigated = true;
        return true;
    }
    default: return false;
    }
}

bool MycodeEdit::acceptCompletion()
{
    QAbstractItemView* popup = completer->popup();
    QModelIndex current = popup->currentIndex();
    if (!current.isValid())
        current = completer->completionModel()->index(0, 0);
    const QString entry = current.isValid() ? current.data().toString() : QString();
    popup->hide();
    if (entry.isEmpty())
        return false;
    handleCompleterActivated(entry);
    return true;
}

void MycodeEdit::completeAfterTextChange()
{
    offerCompletions(false);
}

void MycodeEdit::offerCompletions(bool asked)
{
    if (d->loading)
        return;
    QAbstractItemView* popup = completer->popup();
    const QTextCursor cursor = textCursor();
    // The fragment never reaches past a line feed, so the cursor's block is enough.
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const QString prefix = CompletionNames::completionPrefix(before);
    const auto hide = [popup] {
        if (popup->isVisible())
            popup->hide();
    };

    if (!currentObject.isEmpty() && prefix.contains(QLatin1Char('.'))) {
        const int dot = prefix.indexOf(QLatin1Char('.'));
        const QString object = prefix.left(dot);
        const QString fragment = prefix.mid(dot + 1);
        const QStringList candidates =
            object == currentObject ? d->names.memberCandidates(object, fragment) : QStringList();
        if (candidates.isEmpty())
            hide();
        else
            showCompletions(candidates, false);
        return;
    }

    currentObject.clear();
    // Names are offered from the second character on, or at once when asked.
    if (prefix.isEmpty() && !asked) {
        hide();
        return;
    }
    if (d->names.isGlobalName(prefix) && !asked) {
        currentObject = prefix;
        qCDebug(completionLog) << "选中" << prefix;
        hide();
        return;
    }
    const QStringList candidates = prefix.size() >= kMinTypedForNames || asked
        ? d->names.globalCandidates(prefix)
        : QStringList();
    if (candidates.isEmpty()) {
        hide();
        return;
    }
    showCompletions(candidates, true);
}

void MycodeEdit::showCompletions(const QStringList& candidates, bool shifted)
{
    // A model whose parent is the completer is deleted when the next one is set.
    // Setting it puts the completer's own key filter back in front of the
    // popup's: the editor's goes in front again, so that it sees the arrow keys.
    completer->setModel(new QStringListModel(candidates, completer));
    d->popupNavigated = false;
    completer->popup()->removeEventFilter(this);
    completer->popup()->installEventFilter(this);
    QTextCursor word = textCursor();
    word.movePosition(QTextCursor::StartOfWord);
    QRect r = cursorRect(word);
    QAbstractItemView* popup = completer->popup();
    const int w = popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width();
    r.setWidth(w);
    if (shifted) {
        r.setLeft(r.left() + w / 2);
        r.setWidth(w);
    }
    completer->complete(r);
    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
}

void MycodeEdit::handleCompleterActivated(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    const QString fragment = CompletionNames::completionPrefix(cursor.selectedText());
    const QString s = currentObject.isEmpty() ? text : text + QStringLiteral("()");

    cursor.movePosition(QTextCursor::StartOfWord);
    const int p = cursor.position();
    cursor.movePosition(QTextCursor::EndOfWord);
    setTextCursor(cursor);
    cursor.setPosition(p);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, fragment.size());
    cursor.insertText(s);
    highlightedCompletion.clear();
    qCDebug(completionLog) << "Selected text:" << s;
}

}  // namespace vantor

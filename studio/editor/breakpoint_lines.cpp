#include "breakpoint_lines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vantor {

BreakpointLines::BreakpointLines(const QTextDocument* document) : document_(document)
{
    remember();
}

bool BreakpointLines::toggle(int line)
{
    const bool set = lines_.removeAll(line) == 0;
    if (set)
        lines_.append(line);
    remember();
    return set;
}

void BreakpointLines::clear()
{
    lines_.clear();
    remember();
}

bool BreakpointLines::documentChanged(int position, int removed, int added)
{
    // Text replaced by as much text on as many lines (or a change of formats
    // only, which is reported the same way) leaves every line where it was.
    if (lines_.isEmpty() || (removed == added && document_->blockCount() == blockCount_)) {
        remember();
        return false;
    }
    const int removedEnd = position + removed;
    const auto removes = [&](int at) { return position <= at && at < removedEnd; };
    // The text before the change is as it was: whether it began a line, too.
    const bool changeStartsALine = document_->findBlock(position).position() == position;

    QVector<int> kept;
    for (const Span& span : qAsConst(spans_)) {
        const bool endBeforeGone = span.start > 0 && removes(span.start - 1);
        const bool textGone = position <= span.start && span.end <= removedEnd;
        if (textGone && (endBeforeGone || removes(span.end)))
            continue;  // the line was deleted
        if (endBeforeGone && !changeStartsALine)
            continue;  // what is left of it now follows the text of the line before
        // The line now starts where its first character went; a line whose
        // text was all replaced starts with the replacement.
        const int start = span.start < position ? span.start
            : textGone                          ? position
            : span.start >= removedEnd          ? span.start - removed + added
                                                : position + added;
        const int line = document_->findBlock(start).blockNumber() + 1;
        if (!kept.contains(line))
            kept.append(line);
    }
    const bool changed = kept != lines_;
    lines_ = kept;
    remember();
    return changed;
}

void BreakpointLines::remember()
{
    blockCount_ = document_->blockCount();
    spans_.clear();
    QVector<int> valid;
    for (int line : qAsConst(lines_)) {
        const QTextBlock block = document_->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        valid.append(line);
        spans_.append({block.position(), block.position() + block.length() - 1});
    }
    lines_ = valid;
}

}  // namespace vantor

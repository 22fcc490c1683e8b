// The breakpoints of a document: 1-based line numbers in the order they were
// set, kept on their lines while the text changes. A line that is deleted
// takes its breakpoint with it; a line joined onto the one before it is gone
// too, unless nothing of that line is left in front of it.
#pragma once

#include <QVector>

class QTextDocument;

namespace vantor {

class BreakpointLines {
public:
    explicit BreakpointLines(const QTextDocument* document);

    const QVector<int>& lines() const { return lines_; }
    bool contains(int line) const { return lines_.contains(line); }
    // Sets or removes the breakpoint of line; true when it was set.
    bool toggle(int line);
    void clear();
    // Follows a change of the text, as QTextDocument::contentsChange reports
    // it; true when the lines changed.
    bool documentChanged(int position, int removed, int added);

private:
    // Where a breakpoint's line lay before the change: its first character
    // and its line end (the last line's end is the document's end).
    struct Span {
        int start;
        int end;
    };
    void remember();

    const QTextDocument* document_;
    QVector<int> lines_;
    QVector<Span> spans_;
    int blockCount_ = 0;
};

}  // namespace vantor

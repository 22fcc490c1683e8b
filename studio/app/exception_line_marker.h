// Marks the line of a run's uncaught exception in the editor: a red band over
// the line, drawn above the editor's text, until the next edit or run. It is
// a see-through layer on the editor's viewport, so the editor's own line
// highlight and the document stay untouched.
#pragma once

#include <QWidget>

class QTextEdit;

namespace vantor {

class ExceptionLineMarker : public QWidget {
    Q_OBJECT
public:
    explicit ExceptionLineMarker(QTextEdit* editor);

    // Marks 1-based `line`; 0 or less clears the mark.
    void mark(int line);
    void clear() { mark(0); }
    int markedLine() const { return line_; }
    // The band in viewport coordinates; empty without a mark.
    QRect band() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* editor_;
    int line_ = 0;
};

}  // namespace vantor

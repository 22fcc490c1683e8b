// The script API reference in a window of the studio, for desktops without a
// program for Markdown files: Qt renders the Markdown itself.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace vantor {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the Markdown file at `path`; a missing or unreadable file says so.
    void showFile(const QString& path);
    QTextBrowser* browser() const { return browser_; }

private:
    void emphasiseHeadings();

    QTextBrowser* browser_;
};

}  // namespace vantor

#include "help_window.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace vantor {

namespace {
// The reference is a few hundred kilobytes; anything far larger is no help page.
constexpr qint64 kLargestPage = 16 * 1024 * 1024;
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser)
{
    setWindowTitle(QStringLiteral("帮助文档 - Lumora"));
    setObjectName(QStringLiteral("helpWindow"));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(900, 700);
}

void HelpWindow::showFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPage) {
        qWarning().noquote() << "Cannot show the script API reference" << path
                             << file.errorString();
        browser_->setPlainText(QStringLiteral("找不到帮助文档：%1").arg(path));
        return;
    }
    // Links and pictures relative to the page resolve beside it.
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + '/'));
    browser_->setMarkdown(QString::fromUtf8(file.readAll()));
    emphasiseHeadings();
}

void HelpWindow::emphasiseHeadings()
{
    // Qt draws a heading that is all code (## `app`) as plain code text: the
    // code's format replaces the heading's. Headings get their size back here.
    const qreal base = browser_->font().pointSizeF() > 0 ? browser_->font().pointSizeF() : 10;
    const qreal scale[] = {1.0, 1.9, 1.5, 1.2, 1.1, 1.0, 1.0};
    QTextCursor cursor(browser_->document());
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 6)
            continue;
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontPointSize(base * scale[level]);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

}  // namespace vantor

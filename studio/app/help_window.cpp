#include "help_window.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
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
}

}  // namespace vantor

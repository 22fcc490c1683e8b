// File commands of the main window: new, open, save, save as, the recent
// files, and the question before unsaved changes are dropped.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

#include "desktop_opener.h"
#include "help_window.h"
#include "main_window.h"
#include "mycode_edit.h"
#include "script_file.h"
#include "stop_key.h"
#include "window_texts.h"

namespace vantor {

void MainWindow::onNewFileAction()
{
    if (!maybeSave())
        return;
    currentFile.clear();
    fileEncoding_ = ScriptEncoding();
    setWindowFilePath(QString());
    editor_->setScriptText(QString());
    markSaved();
}

void MainWindow::onOpenFileAction()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("打开文件"), dialogFolder(), QStringLiteral("Js File (*.js)"));
    if (!path.isEmpty())
        loadFile(path);
}

void MainWindow::onSaveFileAction()
{
    if (currentFile.isEmpty())
        onSaveFileAsAction();
    else
        saveFile(currentFile);
}

void MainWindow::onSaveFileAsAction()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存文件"), dialogFolder(),
                                                QStringLiteral("Js Files (*.js)"));
    if (path.isEmpty())
        return;
    // A name typed without an extension is a script: the dialog asked about
    // replacing the name as typed, so a file with the extension added is asked
    // about here.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".js");
        if (QFileInfo::exists(path)
            && QMessageBox::question(
                   this, QStringLiteral("保存文件"),
                   QStringLiteral("%1 已存在，是否替换？").arg(QFileInfo(path).fileName()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
    }
    saveFile(path);
}

QString MainWindow::dialogFolder() const
{
    QStringList candidates = readRecentFiles();
    if (!currentFile.isEmpty())
        candidates.prepend(currentFile);
    for (const QString& file : candidates) {
        const QString folder = QFileInfo(file).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QString();
}

void MainWindow::openRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        loadFile(action->data().toString());
}

void MainWindow::loadFile(const QString& path)
{
    if (path.isEmpty())
        return;
    QString text, error;
    ScriptEncoding encoding;
    if (!readScriptFile(path, &text, &encoding, &error)) {
        qWarning().noquote() << QStringLiteral("Cannot open %1: %2").arg(path, error);
        QMessageBox::information(this, QString(), QStringLiteral("打开文件失败"));
        return;
    }
    if (!maybeSave())
        return;
    on_btEnd_clicked();
    editor_->setScriptText(text);
    fileEncoding_ = encoding;
    setCurrentFile(path);
    markSaved();
}

bool MainWindow::saveFile(const QString& path)
{
    QString error;
    if (!writeScriptFile(path, editor_->toScriptText(), fileEncoding_, &error)) {
        qWarning().noquote() << QStringLiteral("Cannot save %1: %2").arg(path, error);
        QMessageBox::information(this, QString(), QStringLiteral("保存文件失败"));
        return false;
    }
    setCurrentFile(path);
    markSaved();
    return true;
}

void MainWindow::markSaved()
{
    editor_->document()->setModified(false);
    setWindowTitle(windowTitleFor(currentFile, false));
}

bool MainWindow::maybeSave()
{
    if (!editor_->document()->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Lumora"),
                    QStringLiteral("当前脚本有未保存的修改，是否保存？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        onSaveFileAction();
        // A failed or cancelled save keeps the changes: go no further.
        return !editor_->document()->isModified();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void MainWindow::setCurrentFile(const QString& path)
{
    currentFile = path;
    setWindowFilePath(path);
    writeRecentFiles(withRecentFile(readRecentFiles(), path));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(widget))
            window->updateRecentFileActions();
}

QUrl MainWindow::documentationUrl()
{
    // Beside the build's programs, or where the package installs it
    // (programs in /usr/lib/tavix, the page in /usr/share/doc/tavix).
    const QString programs = QCoreApplication::applicationDirPath();
    const QString places[] = {QStringLiteral("/../docs/script-api.md"),
                              QStringLiteral("/../../share/doc/tavix/script-api.md")};
    for (const QString& place : places) {
        const QString path = QDir::cleanPath(programs + place);
        if (QFileInfo::exists(path))
            return QUrl::fromLocalFile(path);
    }
    return QUrl::fromLocalFile(QDir::cleanPath(programs + places[0]));
}

void MainWindow::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    urlOpener_ = std::move(opener);
}

void MainWindow::onhelpAPIAction()
{
    const QUrl url = documentationUrl();
    if (!url.isValid())
        return;
    if (!QFileInfo::exists(url.toLocalFile())) {
        qWarning().noquote() << "Script API documentation not found:" << url.toLocalFile();
        showHelpWindow();  // says what is missing
        return;
    }
    if (!urlOpener_) {
        openWithDesktop(url, this, [this] { showHelpWindow(); });
        return;
    }
    if (!urlOpener_(url)) {
        qWarning().noquote() << "No program opened" << url.toString();
        showHelpWindow();
    }
}

void MainWindow::showHelpWindow()
{
    if (!help_) {
        help_ = new HelpWindow(this);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->showFile(documentationUrl().toLocalFile());
    help_->show();
    keepOnScreen(help_);
    activateWhenShown(help_);
}

void MainWindow::openFromAnotherStart(const QString& path)
{
    comeForward();
    if (!path.isEmpty())
        loadFile(path);
}

void MainWindow::onhelpAboutAction()
{
    // Windows without a parent are made per use.
    QMessageBox about(QMessageBox::NoIcon, QStringLiteral("关于"),
                      QStringLiteral("<b>Lumora</b><br>自动化脚本的编写、运行与调试工具。<br>"
                                     "全局停止键：%1")
                          .arg(StopKey::label()),
                      QMessageBox::Ok);
    about.setIconPixmap(QPixmap(QStringLiteral(":/img/logo.png")));
    about.exec();
}

}  // namespace vantor

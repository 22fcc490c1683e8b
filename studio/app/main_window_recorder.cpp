// The recorder's part of the main window: starting the recorder and putting
// a finished recording into the editor as script lines.
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include "main_window.h"
#include "mycode_edit.h"
#include "recording_script.h"
#include "rpa_view.h"
#include "stop_key.h"

namespace vantor {

void MainWindow::on_btRpa_clicked()
{
    auto* recorder = new RpaView();
    recorder_ = recorder;
    hideForTool();
    recorder->setWindowTitle(QStringLiteral("RPA 机器人流程自动化"));
    recorder->setWindowFlags(Qt::SubWindow | Qt::WindowStaysOnTopHint);
    QPalette palette = recorder->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#e8eaf6")));
    recorder->setPalette(palette);
    recorder->setAutoFillBackground(true);
    // The hint names the stop key only where the desktop gave it to us.
    recorder->setStopKey(stopKey_ && stopKey_->isActive() ? StopKey::label() : QString(),
                         StopKey::virtualKeys());
    // At the right edge of the primary screen's free area, 80 pixels down;
    // the frame a window manager adds afterwards is kept inside the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    recorder->move(area.right() + 1 - recorder->width(), area.top() + 80);
    recorder->show();
    keepOnScreen(recorder);

    connect(recorder, &RpaView::lupingData, this, &MainWindow::insertRecording,
            Qt::DirectConnection);
    connect(recorder, &RpaView::closeView, this, &MainWindow::showAfterTool, Qt::DirectConnection);
    // A closed recorder has handed its recording over and ended its capture.
    connect(recorder, &RpaView::closeView, recorder, &QObject::deleteLater);
}

void MainWindow::insertRecording(const QJsonArray& events)
{
    // One edit that Undo takes back whole: the recording replaces the script
    // without a question, so the previous script must stay one step away.
    QTextCursor edit(editor_->document());
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.removeSelectedText();
    editor_->setTextCursor(edit);
    editor_->insertScriptText(recordingToScript(events));
    edit.endEditBlock();
    QTextCursor start(editor_->document());
    editor_->setTextCursor(start);
    editor_->setFocus();
}

}  // namespace vantor

// The studio's main window: the toolbar, the script editor above the log
// panel, the variable table shown while debugging and the API catalogue on
// the right; the file commands, the run controls and the tools.
#pragma once

#include <QJsonArray>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>

#include "recent_files.h"
#include "run_controls.h"
#include "run_feedback.h"
#include "script_encoding.h"
#include "window_placement.h"

class QAction;
class QPushButton;
class QTreeView;
class QStandardItemModel;

namespace Ui {
class MainWindow;
}

namespace vantor {

class ExceptionLineMarker;
class HelpWindow;
class MycodeEdit;
class OwnWindowsMask;
class RpaView;
class StopKey;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // For the tools that plug into the window (recorder, screenshot tool,
    // catalogue) and for tests.
    MycodeEdit* editor() const { return editor_; }
    QTreeView* catalogueView() const;
    RunControls* runControls() const { return runControls_; }
    const QString& currentFilePath() const { return currentFile; }
    StopKey* stopKey() const { return stopKey_; }

    // Opens a script as File > Open does after its dialog.
    void loadFile(const QString& path);
    // Saves the editor's script to `path`; false after a failure message.
    bool saveFile(const QString& path);

    // Where Help > documentation points: the script API reference beside the
    // programs' folder in a build, or in the package's documentation folder.
    static QUrl documentationUrl();
    // Replaces the call that hands a URL to the desktop (tests).
    void setUrlOpener(std::function<bool(const QUrl&)> opener);

    // A later start of the studio handed over `path` (empty: only to come to
    // the front): opens it, asking first about unsaved changes.
    void openFromAnotherStart(const QString& path);

    // Debug > 运行时隐藏窗口: the window leaves the screen while a script runs
    // (kept in the settings, on unless the user turned it off).
    bool hidesWhileRunning() const;
    void setHidesWhileRunning(bool on);

    ExceptionLineMarker* exceptionMarker() const { return exceptionMarker_; }
    // The studio's own window for the script API reference, once shown.
    HelpWindow* helpWindow() const;
    RpaView* recorder() const;

    // True while a script run is active.
    bool isRunActive() const;
    // Stops an active run and waits, handling its last signals, until it has
    // ended or `timeoutMs` have passed. True when no run is left.
    bool stopRunAndWait(int timeoutMs);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Bound by name through the form.
    void on_btStar_clicked();
    void on_btDebug_clicked();
    void on_btEnd_clicked();
    void on_btHelp_clicked();
    void on_btJiankong_clicked();
    void on_btRpa_clicked();
    void on_treeView_doubleClicked(QModelIndex index);
    void on_treeView_pressed(QModelIndex index);

    void logInfo(QString str);
    void debugInfo(QJsonArray arr);
    void deBugRunNum(int n, QString str);
    void onNewFileAction();
    void onOpenFileAction();
    void onSaveFileAction();
    void onSaveFileAsAction();
    void openRecentFile();
    void onhelpAPIAction();
    void onhelpAboutAction();
    void textChaged();
    void onStopKeyPressed();

private:
    // Connected by pointer: their names are outside the form's by-name binding.
    void on_btStep_into_clicked();
    void on_btStep_over_clicked();
    void on_btStep_out_clicked();
    void on_btJieping_Click();
    // A run control: on a start, the start line and the mask of the studio's
    // windows; the window hides first when the control lets the script run on.
    void runControl(StartMode mode, void (RunControls::*call)());
    void stopRun(bool byGlobalKey);
    void reportRun(const QString& line);
    void onRunEnded();
    // Hides the window for a run and waits until it is off the screen.
    void hideForRun();
    // Brings back the window hidden for a run, where it was.
    void comeBack();
    void comeForward();
    void hideForTool();
    void showAfterTool();
    void setUpLogPanel();
    void clearLog();
    void showHelpWindow();
    // The folder the file dialogs start in: the current or last script's.
    QString dialogFolder() const;
    // Puts the script lines of a recording (the recorder's JSON array of
    // events) into the editor.
    void insertRecording(const QJsonArray& events);
    // Fills the catalogue tree; called once by the constructor.
    void buildApiCatalogue();

    void setUpForm();
    void setUpButtons();
    void createMenus();
    void createShortcuts();
    void connectRunControls();
    void showVariablePanel();
    void showCataloguePanel();

    void setCurrentFile(const QString& path);
    void updateRecentFileActions();
    // Asks what to do with unsaved changes: true when the caller may go on
    // (saved or discarded), false when the user cancelled.
    bool maybeSave();
    void markSaved();

    Ui::MainWindow* ui;
    MycodeEdit* editor_ = nullptr;
    RunControls* runControls_ = nullptr;
    std::array<QAction*, MaxRecentFiles> recentFileActions{};
    QAction* recentSeparator = nullptr;
    QString currentFile;
    ScriptEncoding fileEncoding_;  // the open file's, kept when it is saved
    QStandardItemModel* variables_ = nullptr;
    StopKey* stopKey_ = nullptr;
    int exceptionLine_ = -1;  // line the run reported last, until the next log line
    std::function<bool(const QUrl&)> urlOpener_;
    RunFeedback feedback_;
    QElapsedTimer clock_;
    OwnWindowsMask* ownWindows_ = nullptr;
    ExceptionLineMarker* exceptionMarker_ = nullptr;
    QAction* hideWhileRunningAction_ = nullptr;
    QPointer<HelpWindow> help_;
    QPointer<RpaView> recorder_;
    WindowPlace place_;  // where the window was before it hid
    bool hiddenForRun_ = false;
    bool hiding_ = false;              // hideForRun() is waiting
    bool stoppedWhileHiding_ = false;  // and a stop came meanwhile
    bool closing_ = false;
};

}  // namespace vantor

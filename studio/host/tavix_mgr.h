// Owns the script objects of the automation API and builds script engines
// whose global object holds them: the host objects, the global functions and
// `require`. Each run of the studio evaluates in an engine of its own, made
// on its thread, so that it starts with fresh globals; the manager keeps one
// more for the thread that built it (the completer reads its names).
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QJSEngine;

namespace vantor {

class Log;

class TavixMgr : public QObject {
    Q_OBJECT
public:
    // The manager, built on the first call (in the caller's thread).
    static TavixMgr* instance();
    // Tears the manager down at process end; instance() builds a new one afterwards.
    static void release();

    // The manager's own engine, for the thread that built the manager.
    QJSEngine* engine() const { return engine_.get(); }

    // A new engine with the API on its global object, for the calling thread,
    // which it becomes the script engine of (host_state.h).
    std::unique_ptr<QJSEngine> newEngine();
    // How many engines newEngine() made are alive (the manager's own included).
    static int liveEngines();

signals:
    void showDebugInfo(QString infoStr);

private slots:
    void showInfo(QString infoStr);

private:
    TavixMgr();
    ~TavixMgr() override;
    void setUp();

    Log* log_;
    std::unique_ptr<QJSEngine> engine_;
};

}  // namespace vantor

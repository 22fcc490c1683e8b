// The module loader behind `require(name)`, with its search list
// `require.paths` and the cache `$MODULES` of the engine it serves (each
// module file is evaluated at most once per engine once it has run to its
// end; one that threw or was stopped runs again when it is next required).
// A module runs as the body of a function of `exports`, so that its
// top-level names stay its own.
#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QString>

class QJSEngine;

namespace vantor {

class ModuleLoader : public QObject {
    Q_OBJECT
public:
    // Serves `engine`, whose child it becomes.
    explicit ModuleLoader(QJSEngine* engine);

    // The module's exports, or undefined when no file of that name is found;
    // what the module throws goes on to the caller.
    Q_INVOKABLE QJSValue require(const QString& name);

private:
    QJSEngine* engine_;
    // Exports of the modules being evaluated right now, by path: a module
    // required again while it is still loading (a require cycle) gets its
    // exports as they stand instead of recursing without end.
    QHash<QString, QJSValue> loading_;
};

// Sets `$MODULES`, then `require` (the given function) with `require.paths` =
// [""], on the engine's global object.
void installModuleLoader(QJSEngine& engine, const QJSValue& require);

// The folder of the script file being run, searched first by the top-level code's
// `require` (a runner started from another folder still finds the modules beside
// its script). Empty, as in the studio, where the editor's text has no folder.
void setScriptFolder(const QString& folder);

}  // namespace vantor

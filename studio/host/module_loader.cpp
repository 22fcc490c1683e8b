#include "module_loader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QStringList>
#include <mutex>

#include "engine_calls.h"
#include "host_glue.h"
#include "module_path.h"
#include "script_file_name.h"

namespace vantor {

namespace {

const QString kModules = QStringLiteral("$MODULES");
const QString kRequire = QStringLiteral("require");
const QString kPaths = QStringLiteral("paths");

std::mutex folderMutex;

QString& scriptFolder()
{
    static QString folder;
    return folder;
}

QString currentScriptFolder()
{
    std::lock_guard<std::mutex> lock(folderMutex);
    return scriptFolder();
}

QStringList searchList(const QString& caller, QJSEngine& engine)
{
    QStringList list;
    const QString folder = currentScriptFolder();
    if (caller == QLatin1String(kScriptFileName) && !folder.isEmpty())
        list << folder;
    list << QFileInfo(caller).path();
    const QJSValue paths = engine.globalObject().property(kRequire).property(kPaths);
    if (paths.isArray() || paths.isObject()) {
        const quint32 length = paths.property(QStringLiteral("length")).toUInt();
        for (quint32 i = 0; i < length; ++i)
            list << paths.property(i).toString();
    } else if (!paths.isUndefined() && !paths.isNull()) {
        list << paths.toString();
    }
    return list;
}

QString readModuleText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "require() cannot read file:" << path << "-" << file.errorString();
        return QString();
    }
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// The module's text as the body of a function of `exports` that returns it;
// on the first line, so that line numbers stay the file's.
QString asFunction(const QString& text)
{
    return QStringLiteral("(function (exports) {") + text
        + QStringLiteral("\n;return exports;\n})");
}

}  // namespace

ModuleLoader::ModuleLoader(QJSEngine* engine) : QObject(engine), engine_(engine) {}

QJSValue ModuleLoader::require(const QString& name)
{
    QJSEngine& engine = *engine_;
    const QString path =
        resolveModulePath(name, searchList(callingFileName(engine, kHostGlueFile), engine));
    if (path.isEmpty()) {
        qDebug().noquote() << "require() file not found: " + name;
        return QJSValue(QJSValue::UndefinedValue);
    }
    QJSValue cache = engine.globalObject().property(kModules);
    // Present counts, even with the value undefined: a module runs once per engine.
    if (cache.isObject() && cache.hasOwnProperty(path))
        return cache.property(path);
    const auto loading = loading_.constFind(path);
    if (loading != loading_.constEnd())
        return *loading;

    const QString text = readModuleText(path);
    QJSValue exports = engine.newObject();
    loading_.insert(path, exports);
    ScriptOutcome outcome = evaluateScript(engine, asFunction(text), path, 1, text);
    if (!outcome.threw)
        outcome = callFunction(engine, outcome.value, engine.globalObject(), {exports});
    loading_.remove(path);
    // A stopped run unwinds by itself; a thrown exception goes on to the
    // caller. Half-run exports would stand for the module in every later
    // require: it runs again instead.
    if (outcome.interrupted)
        return QJSValue(QJSValue::UndefinedValue);
    if (outcome.threw) {
        throwValue(engine, outcome.value);
        return QJSValue(QJSValue::UndefinedValue);
    }
    cache = engine.globalObject().property(kModules);
    if (cache.isObject())
        cache.setProperty(path, outcome.value);
    return outcome.value;
}

void installModuleLoader(QJSEngine& engine, const QJSValue& require)
{
    QJSValue global = engine.globalObject();
    global.setProperty(kModules, engine.newObject());
    global.setProperty(kRequire, require);
    QJSValue paths = engine.newArray();
    paths.property(QStringLiteral("push")).callWithInstance(paths, {QJSValue(QString())});
    QJSValue(require).setProperty(kPaths, paths);
}

void setScriptFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(folderMutex);
    scriptFolder() = folder;
}

}  // namespace vantor

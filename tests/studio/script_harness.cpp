#include "script_harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>

#include "engine_calls.h"
#include "script_file_name.h"
#include "tavix_mgr.h"

namespace vantor::test {

QString evaluate(const QString& script)
{
    QJSEngine* engine = TavixMgr::instance()->engine();
    const ScriptOutcome outcome =
        evaluateScript(*engine, script, QLatin1String(kScriptFileName), 1);
    if (outcome.threw)
        return QStringLiteral("uncaught: ") + outcome.value.toString();
    return outcome.value.toString();
}

WorkFolder::WorkFolder() : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

WorkFolder::~WorkFolder()
{
    QDir::setCurrent(previous_);
}

QString WorkFolder::write(const QString& name, const QByteArray& text) const
{
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

}  // namespace vantor::test

#include "tavix_mgr.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QPoint>
#include <QQmlEngine>
#include <atomic>
#include <cstddef>
#include <mutex>

#include "bindings/tx_app.h"
#include "bindings/tx_cs.h"
#include "bindings/tx_desktop.h"
#include "bindings/tx_device.h"
#include "bindings/tx_file.h"
#include "bindings/tx_http.h"
#include "bindings/tx_image.h"
#include "bindings/tx_imagev.h"
#include "bindings/tx_ocr.h"
#include "bindings/tx_sqlite.h"
#include "bindings/tx_utils.h"
#include "bindings/tx_windows.h"
#include "global_functions.h"
#include "host_glue.h"
#include "host_state.h"
#include "log.h"
#include "module_loader.h"
#include "tavix.h"

namespace vantor {

namespace {

TavixMgr* manager = nullptr;
std::atomic<int> engineCount{0};
std::mutex managerMutex;
// Every log object ever made; never deleted (queued texts may still be on
// their way through one), but kept reachable to the end, after static destructors.
QList<Log*>* const logObjects = new QList<Log*>;

template <class Binding>
QObject* make()
{
    return new Binding;
}

// A host object on the global object; `object` is its process-wide pointer.
struct HostObject {
    const char* name;
    QObject* (*create)();
    QObject* object;
};

// In the order they are created, set on the global object and deleted.
HostObject hostObjects[] = {
    {"app", make<TX_app>, nullptr},
    {"device", make<TX_device>, nullptr},
    {"file", make<TX_file>, nullptr},
    {"image", make<TX_image>, nullptr},
    {"imagev", make<TX_imagev>, nullptr},
    {"sqlite", make<TX_sqlite>, nullptr},
    {"utils", make<TX_utils>, nullptr},
    {"cs", make<TX_cs>, nullptr},
    {"ocr", make<TX_ocr>, nullptr},
    // Objects added to the original nine.
    {"http", make<TX_http>, nullptr},
    {"windows", make<TX_windows>, nullptr},
};

// The global functions, in the order they are set after `app`.
const char* const kFunctionNames[] = {"getClip",     "getColor", "msg",
                                      "screenshots", "sleep",    "toast"};

// The script engine offers every public slot of QObject too: a script that
// calls deleteLater() would delete the object for every later run. Its
// deferred deletion is refused; the manager deletes the objects itself.
class KeepAlive : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::DeferredDelete;
    }
};

// Shared by every engine: the engine must neither delete it nor let a script do so.
void shareWithEngines(QObject* object)
{
    static KeepAlive* const keepAlive = new KeepAlive;
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    object->installEventFilter(keepAlive);
}

// The object behind the desktop's global functions, shared like the host objects.
TX_desktop* desktopFunctions()
{
    static TX_desktop* const functions = [] {
        auto* object = new TX_desktop;
        shareWithEngines(object);
        return object;
    }();
    return functions;
}

void registerTypes()
{
    qRegisterMetaType<TX_api*>("TX_api*");
    qRegisterMetaType<QPoint*>("QPoint*");
    qRegisterMetaType<QByteArray*>("QByteArray*");
    qRegisterMetaType<QByteArray>("QByteArray");
    // A script's null for an image handle is the null handle.
    static const bool nullHandle = QMetaType::registerConverter<std::nullptr_t, TX_api*>(
        [](std::nullptr_t) -> TX_api* { return nullptr; });
    Q_UNUSED(nullHandle);
}

}  // namespace

TavixMgr* TavixMgr::instance()
{
    std::lock_guard<std::mutex> lock(managerMutex);
    if (!manager)
        manager = new TavixMgr;
    return manager;
}

void TavixMgr::release()
{
    std::lock_guard<std::mutex> lock(managerMutex);
    delete manager;
    manager = nullptr;
}

TavixMgr::TavixMgr() : QObject(nullptr), log_(new Log)
{
    // A script engine needs an application object; a host without one (the
    // command-line runner) gets the engine library's own, display or not.
    TX_api_initialize();
    logObjects->append(log_);
    shareWithEngines(log_);
    connect(log_, &Log::showInfo, this, &TavixMgr::showInfo);
    setUp();
    engine_ = newEngine();
}

TavixMgr::~TavixMgr()
{
    engine_.reset();
    setScriptEngine(nullptr);
    for (HostObject& entry : hostObjects) {
        delete entry.object;
        entry.object = nullptr;
    }
    // The log object stays: queued log texts may still be on their way to it.
    disconnect(log_, nullptr, this, nullptr);
}

void TavixMgr::setUp()
{
    for (HostObject& entry : hostObjects) {
        entry.object = entry.create();
        shareWithEngines(entry.object);
    }
    TX_api* record = nullptr;
    TX_api_getData(&record);
    setSharedRecord(record);
    registerTypes();
}

std::unique_ptr<QJSEngine> TavixMgr::newEngine()
{
    auto engine = std::make_unique<QJSEngine>();
    ++engineCount;
    QObject::connect(engine.get(), &QObject::destroyed, [] { --engineCount; });
    engine->installExtensions(QJSEngine::ConsoleExtension);
    guardEngine(*engine);
    QJSValue global = engine->globalObject();
    const auto expose = [&](const char* name, QObject* object) {
        global.setProperty(QLatin1String(name), engine->newQObject(object));
    };
    auto* functions = new GlobalFunctions(engine.get());
    auto* loader = new ModuleLoader(engine.get());
    const QJSValue glue =
        hostGlue(*engine, engine->newQObject(functions), engine->newQObject(loader));

    expose("log", log_);
    HostObject* entry = std::begin(hostObjects);
    expose(entry->name, entry->object);  // app
    ++entry;
    for (const char* name : kFunctionNames)
        global.setProperty(QLatin1String(name), glue.property(QLatin1String(name)));
    installModuleLoader(*engine, glue.property(QStringLiteral("require")));
    for (; entry != std::end(hostObjects); ++entry)
        expose(entry->name, entry->object);
    // setClip, screens: global functions added after the first six.
    installDesktopFunctions(*engine, desktopFunctions());
    setScriptEngine(engine.get());
    return engine;
}

int TavixMgr::liveEngines()
{
    return engineCount.load();
}

void TavixMgr::showInfo(QString infoStr)
{
    emit showDebugInfo(infoStr);
}

}  // namespace vantor

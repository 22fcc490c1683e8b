#include "host_state.h"

#include <atomic>

namespace vantor {

namespace {
std::atomic<TX_api*> record{nullptr};
thread_local QJSEngine* engine = nullptr;
}  // namespace

TX_api* sharedRecord() { return record.load(); }
void setSharedRecord(TX_api* value) { record.store(value); }

QJSEngine* scriptEngine()
{
    return engine;
}
void setScriptEngine(QJSEngine* value)
{
    engine = value;
}

QVariant imageHandle(TX_api* value)
{
    return value ? QVariant::fromValue(value) : QVariant::fromValue(nullptr);
}

}  // namespace vantor

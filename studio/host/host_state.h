// Process-wide state the script bindings share: the engine's shared image
// record, and the script engine evaluating on the calling thread (for
// building arrays and objects).
#pragma once

#include <QMetaType>
#include <QPoint>
#include <QVariant>

#include "tavix/record.hpp"

class QJSEngine;

Q_DECLARE_METATYPE(TX_api*)
Q_DECLARE_METATYPE(QPoint*)
Q_DECLARE_METATYPE(QByteArray*)

namespace vantor {

// The engine's shared record (from TX_api_getData); null before set-up.
TX_api* sharedRecord();
void setSharedRecord(TX_api* record);

// The script engine that evaluates on this thread; null when none does.
// Every thread that evaluates sets its own (the studio's runs each have one).
QJSEngine* scriptEngine();
void setScriptEngine(QJSEngine* engine);

// An image handle as scripts hold it: an opaque object for a record, null
// for none. Slots taking a `TX_api*` accept both back.
QVariant imageHandle(TX_api* record);

}  // namespace vantor

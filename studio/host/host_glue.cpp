#include "host_glue.h"

#include <QJSEngine>
#include <QJSValue>

namespace vantor {

const QString kHostGlueFile = QStringLiteral(":/vantor/host-glue.js");

namespace {

const char kGlue[] =
    "(function (host, loader) {\n"
    "  return {\n"
    "    getClip: function () { return host.getClip(); },\n"
    "    getColor: function () { return host.getColor(arguments[0], arguments[1]); },\n"
    "    msg: function () { return host.msg(String(arguments[0])); },\n"
    "    screenshots: function () { return host.screenshots(String(arguments[0])); },\n"
    "    sleep: function () { return host.sleep(arguments[0]); },\n"
    "    toast: function () { return host.toast(String(arguments[0])); },\n"
    "    require: function () { return loader.require(String(arguments[0])); }\n"
    "  };\n"
    "})\n";

// More elements than any text of the engine could join: it would need at
// least one character per element, and strings end far below 2^31.
const char kGuards[] =
    "(function (limit) {\n"
    "  var nativeJoin = Array.prototype.join;\n"
    "  Object.defineProperty(Array.prototype, 'join', {\n"
    "    value: function join(separator) {\n"
    "      if (this != null && Number(this.length) > limit)\n"
    "        throw new RangeError('Invalid string length: the array has ' + this.length + ' "
    "elements');\n"
    "      return nativeJoin.call(this, separator);\n"
    "    },\n"
    "    writable: true, configurable: true, enumerable: false\n"
    "  });\n"
    "})\n";

constexpr int kMaxJoinedElements = 1 << 26;

}  // namespace

void guardEngine(QJSEngine& engine)
{
    engine.evaluate(QString::fromLatin1(kGuards), kHostGlueFile, 1).call({kMaxJoinedElements});
}

QJSValue hostGlue(QJSEngine& engine, const QJSValue& functions, const QJSValue& loader)
{
    QJSValue make = engine.evaluate(QString::fromLatin1(kGlue), kHostGlueFile, 1);
    return make.call({functions, loader});
}

}  // namespace vantor

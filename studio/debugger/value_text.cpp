#include "value_text.h"

#include <QStringList>
#include <cstring>
#include <private/qv4arrayobject_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4functionobject_p.h>
#include <private/qv4objectiterator_p.h>
#include <private/qv4scopedvalue_p.h>

namespace vantor {

namespace {

// Enough to recognise a value; the view is no inspector.
constexpr int kMaxEntries = 20;
constexpr int kMaxDepth = 2;
constexpr int kMaxLength = 300;

QString text(QV4::ExecutionEngine* engine, const QV4::Value& value, int depth, bool nested);

QString primitiveText(const QV4::Value& value, bool nested)
{
    if (value.isEmpty() || value.isUndefined())
        return QStringLiteral("undefined");
    if (nested && value.isString())
        return QLatin1Char('"') + value.toQStringNoThrow() + QLatin1Char('"');
    if (value.isSymbol())
        return QStringLiteral("Symbol()");
    return value.toQStringNoThrow();
}

// The own enumerable properties, indexed ones first, as the engine lists them.
QString contents(QV4::ExecutionEngine* engine, QV4::Object* object, int depth, bool array)
{
    QStringList parts;
    int count = 0;
    bool more = false;
    forEachProperty(
        engine, object, [&](const QV4::PropertyKey& key, const QV4::Value& value, bool accessor) {
            if (++count > kMaxEntries) {
                more = true;
                return false;
            }
            const QString shown =
                accessor ? QStringLiteral("[accessor]") : text(engine, value, depth + 1, true);
            if (array && key.isArrayIndex())
                parts << shown;
            else
                parts << key.toQString() + QStringLiteral(": ") + shown;
            return true;
        });
    if (array) {
        const qint64 length = object->getLength();
        if (more || length > count)
            parts << QStringLiteral("… (length %1)").arg(length);
    } else if (more) {
        parts << QStringLiteral("…");
    }
    const QString joined = parts.join(QStringLiteral(", "));
    return array ? QLatin1Char('[') + joined + QLatin1Char(']')
                 : QLatin1Char('{') + joined + QLatin1Char('}');
}

QString objectText(QV4::ExecutionEngine* engine, QV4::Object* object, int depth)
{
    // A proxy's traps are script code.
    if (std::strcmp(object->vtable()->className, "ProxyObject") == 0)
        return QStringLiteral("[Proxy]");
    if (QV4::FunctionObject* function = object->as<QV4::FunctionObject>()) {
        QV4::Scope scope(engine);
        QV4::ScopedValue name(scope, function->name());
        return QStringLiteral("function %1()").arg(name->toQStringNoThrow());
    }
    const bool array = object->as<QV4::ArrayObject>() != nullptr;
    const bool plain = array || object->d()->vtable() == QV4::Object::staticVTable();
    if (!plain)
        return QV4::Value::fromHeapObject(object->d()).toQStringNoThrow();
    if (depth >= kMaxDepth)
        return array ? QStringLiteral("[…]") : QStringLiteral("{…}");
    return contents(engine, object, depth, array);
}

QString text(QV4::ExecutionEngine* engine, const QV4::Value& value, int depth, bool nested)
{
    QV4::Scope scope(engine);
    QV4::ScopedObject object(scope, value);
    if (!object)
        return primitiveText(value, nested);
    return objectText(engine, object, depth);
}

}  // namespace

void forEachProperty(QV4::ExecutionEngine* engine, QV4::Object* object,
                     const std::function<bool(const QV4::PropertyKey& key, const QV4::Value& value,
                                              bool accessor)>& visit)
{
    QV4::Scope scope(engine);
    QV4::ObjectIterator it(scope, object, QV4::ObjectIterator::EnumerableOnly);
    QV4::ScopedPropertyKey key(scope);
    QV4::ScopedProperty property(scope);
    QV4::ScopedValue value(scope);
    for (;;) {
        QV4::PropertyAttributes attributes;
        key = it.next(property, &attributes);
        if (!key->isValid())
            break;
        if (key->isStringOrSymbol() && !key->isString())
            continue;
        value = attributes.isAccessor() ? QV4::Value::undefinedValue() : property->value;
        if (!visit(*key.operator->(), value, attributes.isAccessor()))
            break;
    }
}

QString valueText(QV4::ExecutionEngine* engine, const QV4::Value& value)
{
    QString shown = text(engine, value, 0, false);
    if (shown.size() > kMaxLength)
        shown = shown.left(kMaxLength) + QStringLiteral("…");
    return shown;
}

}  // namespace vantor

#include "variable_view.h"

#include <QJsonObject>
#include <private/qv4context_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4objectiterator_p.h>
#include <private/qv4scopedvalue_p.h>
#include <private/qv4stackframe_p.h>

#include "trace_output.h"
#include "trace_texts.h"
#include "value_text.h"

namespace vantor {

namespace {

using Context = QV4::Heap::ExecutionContext;

class ViewBuilder {
public:
    ViewBuilder(QV4::ExecutionEngine* engine, VariableView& view) : engine_(engine), view_(view) {}

    void add(const QString& name, const QV4::Value& value)
    {
        if (name.isEmpty() || seen_.contains(name))
            return;
        seen_.insert(name);
        const QString shown = valueText(engine_, value);
        trace::variableOutput(QString::fromUtf8(trace::kVariable).arg(name, shown));
        QJsonObject entry;
        entry.insert(name, shown);
        view_.entries.append(entry);
    }

    // A function's or a block's own names and their values.
    void addLocals(Context* context)
    {
        QV4::Scope scope(engine_);
        QV4::ScopedValue value(scope);
        QV4::Heap::InternalClass* names = context->internalClass;
        auto* locals = static_cast<QV4::Heap::CallContext*>(context);
        for (uint i = 0; i < names->size; ++i) {
            value = locals->locals[i];
            add(names->keyAt(i), value);
        }
    }

    // The global object's own enumerable data, less the kit's names.
    void addGlobals(const QSet<QString>& hostNames)
    {
        QV4::Scope scope(engine_);
        QV4::ScopedObject global(scope, engine_->globalObject);
        QV4::ScopedValue accessorText(scope, engine_->newString(QStringLiteral("[accessor]")));
        forEachProperty(engine_, global,
                        [&](const QV4::PropertyKey& key, const QV4::Value& value, bool accessor) {
                            const QString name = key.toQString();
                            if (!hostNames.contains(name))
                                add(name, accessor ? accessorText : value);
                            return true;
                        });
    }

private:
    QV4::ExecutionEngine* engine_;
    VariableView& view_;
    QSet<QString> seen_;
};

}  // namespace

VariableView variableView(QV4::ExecutionEngine* engine, const QSet<QString>& hostNames)
{
    VariableView view;
    ViewBuilder builder(engine, view);
    QV4::CppStackFrame* frame = engine->currentStackFrame;
    Context* context = frame ? frame->context()->d() : nullptr;
    for (; context; context = context->outer) {
        if (context->type == Context::Type_BlockContext) {
            builder.addLocals(context);
        } else if (context->type == Context::Type_CallContext) {
            builder.addLocals(context);
            return view;  // the paused function's own scope is the last shown
        } else if (context->type == Context::Type_GlobalContext) {
            view.global = true;
            builder.addGlobals(hostNames);
            return view;
        }
    }
    return view;
}

}  // namespace vantor

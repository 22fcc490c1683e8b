// The variables shown while a script is paused, from the paused frame's
// scopes: its blocks and its function (parameters, var, let and const), or,
// in top-level code, its blocks, the script's own let and const and the
// globals the script made (not the kit's objects). Inner names hide outer
// ones. Each is a one-member JSON object {name: value text}.
#pragma once

#include <QJsonArray>
#include <QSet>
#include <QString>

namespace QV4 {
class ExecutionEngine;
}

namespace vantor {

struct VariableView {
    QJsonArray entries;
    bool global = false;  // the globals were walked (a pause in top-level code)
};

// Reads no accessor and runs no script code. `hostNames`: globals to leave out.
VariableView variableView(QV4::ExecutionEngine* engine, const QSet<QString>& hostNames);

}  // namespace vantor

// The names the completer offers: the own properties of the script engine's
// global object, and for each of them the method names of its value.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

class QJSValue;

namespace vantor {

class CompletionNames {
public:
    CompletionNames() = default;
    CompletionNames(QVector<QString> scriptNames, QJsonObject memberNames)
        : scriptNames_(std::move(scriptNames)), memberNames_(std::move(memberNames))
    {
    }
    // Walks the global object's own properties in the engine's order.
    static CompletionNames fromGlobalObject(const QJSValue& global);

    const QVector<QString>& scriptNames() const { return scriptNames_; }
    // For each global name, the array of its value's method names.
    const QJsonObject& memberNames() const { return memberNames_; }

    bool isGlobalName(const QString& name) const;
    // Global names holding fragment, fragment itself left out: those that
    // start with it first, then those that contain it, each group in the
    // engine's order; a match in the fragment's own case before one in another.
    QStringList globalCandidates(const QString& fragment) const;
    // Method names of object holding fragment, ranked the same way.
    QStringList memberCandidates(const QString& object, const QString& fragment) const;

    // The fragment being typed: the names and dots just before the end of
    // text (after a space, "=", line feed, tab, ";", a bracket, an operator).
    static QString completionPrefix(const QString& text);

private:
    QVector<QString> scriptNames_;
    QJsonObject memberNames_;
};

}  // namespace vantor

#include "completion_names.h"

#include <QDebug>
#include <QJSValue>
#include <QJSValueIterator>
#include <QJsonArray>
#include <QMetaMethod>

#include "editor_log.h"
#include "engine_calls.h"

namespace vantor {

namespace {

// Members every object carries, of no use in a script.
bool isHiddenMember(const QString& name)
{
    static const QStringList hidden = {QStringLiteral("destroyed"),
                                       QStringLiteral("objectNameChanged"),
                                       QStringLiteral("deleteLater")};
    return hidden.contains(name);
}

QJsonArray methodNames(const QJSValue& value)
{
    QStringList names;
    const auto add = [&](const QString& name) {
        // Overloads share one entry.
        if (!isHiddenMember(name) && !names.contains(name))
            names.append(name);
    };
    if (const QObject* object = value.toQObject()) {
        // A host object's methods: its public slots and invocables.
        const QMetaObject* meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.access() == QMetaMethod::Public
                && method.methodType() != QMetaMethod::Signal)
                add(QString::fromLatin1(method.name()));
        }
    } else if (value.isObject() && !value.isCallable()) {
        QJSValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            if (it.value().isCallable())
                add(it.name());
        }
    }
    return QJsonArray::fromStringList(names);
}

// How well name matches fragment, best first; -1 when it does not.
int matchRank(const QString& name, const QString& fragment)
{
    if (name.startsWith(fragment))
        return 0;
    if (name.startsWith(fragment, Qt::CaseInsensitive))
        return 1;
    if (name.contains(fragment))
        return 2;
    if (name.contains(fragment, Qt::CaseInsensitive))
        return 3;
    return -1;
}

constexpr int kRanks = 4;

// names holding fragment, best matches first, each rank in the given order;
// logMisses writes a debug line for each name left out.
template <typename Names, typename NameOf>
QStringList ranked(const Names& names, const QString& fragment, NameOf nameOf, bool logMisses)
{
    QVector<QStringList> byRank(kRanks);
    for (const auto& entry : names) {
        const QString name = nameOf(entry);
        const int rank = name == fragment ? -1 : matchRank(name, fragment);
        if (rank >= 0)
            byRank[rank].append(name);
        else if (logMisses)
            qCDebug(completionLog).noquote() << "tmpStr=" << name << "\t tmpText=" << fragment;
    }
    QStringList out;
    for (const QStringList& names : qAsConst(byRank))
        out += names;
    return out;
}

}  // namespace

CompletionNames CompletionNames::fromGlobalObject(const QJSValue& global)
{
    CompletionNames names;
    // The engine's own names too (Math, JSON), which enumeration leaves out.
    for (const QString& name : ownPropertyNames(global)) {
        names.scriptNames_.append(name);
        const QJsonArray members = methodNames(global.property(name));
        names.memberNames_.insert(name, members);
        qCDebug(completionLog) << "hans       " << name << "=" << members.size();
    }
    // The language's newer words, offered like names (they have no members).
    static const char* const kKeywords[] = {"let",    "const", "class", "extends", "super",
                                            "static", "yield", "async", "await"};
    for (const char* keyword : kKeywords) {
        const QString word = QLatin1String(keyword);
        if (!names.scriptNames_.contains(word)) {
            names.scriptNames_.append(word);
            names.memberNames_.insert(word, QJsonArray());
        }
    }
    return names;
}

bool CompletionNames::isGlobalName(const QString& name) const
{
    return scriptNames_.contains(name);
}

QStringList CompletionNames::globalCandidates(const QString& fragment) const
{
    return ranked(
        scriptNames_, fragment, [](const QString& name) { return name; }, false);
}

QStringList CompletionNames::memberCandidates(const QString& object, const QString& fragment) const
{
    const auto members = memberNames_.constFind(object);
    if (members == memberNames_.constEnd())
        return QStringList();
    return ranked(
        members->toArray(), fragment, [](const QJsonValue& value) { return value.toString(); },
        true);
}

QString CompletionNames::completionPrefix(const QString& text)
{
    int start = text.size();
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('$')
            && c != QLatin1Char('.'))
            break;
        --start;
    }
    return text.mid(start);
}

}  // namespace vantor

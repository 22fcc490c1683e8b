#include "completion_names.h"

#include <QDebug>
#include <QJSValue>
#include <QJSValueIterator>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMetaMethod>

#include "engine_calls.h"

namespace vantor {

namespace {

// The names read at start-up and the candidates passed over while typing;
// off unless QT_LOGGING_RULES turns "tavix.completion.debug" on.
Q_LOGGING_CATEGORY(completionLog, "tavix.completion", QtWarningMsg)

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
    QStringList out;
    for (const QString& name : scriptNames_) {
        if (name != fragment && name.contains(fragment))
            out.append(name);
    }
    return out;
}

QStringList CompletionNames::memberCandidates(const QString& object, const QString& fragment) const
{
    QStringList out;
    const auto members = memberNames_.constFind(object);
    if (members == memberNames_.constEnd())
        return out;
    for (const QJsonValue& value : members->toArray()) {
        const QString name = value.toString();
        if (name != fragment && name.contains(fragment))
            out.append(name);
        else
            qCDebug(completionLog).noquote() << "tmpStr=" << name << "\t tmpText=" << fragment;
    }
    return out;
}

QString CompletionNames::completionPrefix(const QString& text)
{
    int last = -1;
    for (const QChar separator : {QLatin1Char(' '), QLatin1Char('='), QLatin1Char('\n'),
                                  QLatin1Char('\t'), QLatin1Char(';')})
        last = qMax(last, text.lastIndexOf(separator));
    return text.mid(last + 1);
}

}  // namespace vantor

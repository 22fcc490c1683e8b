#include "refused_arguments.h"

#include <QDebug>
#include <QUrl>

#include "core/file_kind.h"

namespace vantor {

namespace {

// The argument as the log shows it: NUL characters visible, long texts cut.
QString shown(QString text)
{
    constexpr int kShown = 200;
    text.replace(QChar(0), QStringLiteral("\\0"));
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text;
}

const char* const kSchemes[] = {"http", "https", "file", "mailto"};

}  // namespace

bool refusesNul(const char* call, std::initializer_list<QString> names)
{
    for (const QString& name : names) {
        if (name.contains(QChar(0))) {
            qWarning().noquote() << QStringLiteral("%1: refused \"%2\": it holds a NUL character")
                                        .arg(QLatin1String(call), shown(name));
            return true;
        }
    }
    return false;
}

bool refusesAddress(const char* call, const QString& url)
{
    if (refusesNul(call, {url}))
        return true;
    const QString scheme = QUrl(url, QUrl::TolerantMode).scheme().toLower();
    for (const char* allowed : kSchemes) {
        if (scheme == QLatin1String(allowed))
            return false;
    }
    qWarning().noquote()
        << QStringLiteral(
               "%1: refused \"%2\": only http, https, file and mailto addresses are "
               "opened (write \"https://\" before a web address)")
               .arg(QLatin1String(call), shown(url));
    return true;
}

bool refusesSpecialFile(const char* call, const QString& path)
{
    return refusesNul(call, {path}) || tavix::core::refuseSpecialFile(path, call);
}

}  // namespace vantor

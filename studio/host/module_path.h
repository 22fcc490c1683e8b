// Where `require(name)` finds a module file.
#pragma once

#include <QString>
#include <QStringList>

namespace vantor {

// The module file for `name`: the first of `directories` that exists and holds
// it, looked up in `name`'s directory part taken from there (an absolute part
// replaces the directory; one that does not exist leaves the lookup in the
// directory itself). The cleaned absolute path of a regular file, or an empty
// text when none of the directories holds one. Each directory tried, and the
// file found, go to the debug output.
QString resolveModulePath(const QString& name, const QStringList& directories);

}  // namespace vantor

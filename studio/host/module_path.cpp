#include "module_path.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace vantor {

QString resolveModulePath(const QString& name, const QStringList& directories)
{
    const QFileInfo asPath(name);
    const QString directoryPart = asPath.path();
    const QString filePart = asPath.fileName();
    for (const QString& directory : directories) {
        qDebug().noquote() << directory;
        if (directory.isEmpty() || !QFileInfo(directory).isDir())
            continue;
        QDir dir(directory);
        dir.cd(directoryPart);
        const QString candidate = QDir::cleanPath(dir.absoluteFilePath(filePart));
        // A directory of that name is no module: the search goes on.
        if (QFileInfo(candidate).isFile()) {
            qDebug().noquote() << candidate;
            return candidate;
        }
    }
    return QString();
}

}  // namespace vantor

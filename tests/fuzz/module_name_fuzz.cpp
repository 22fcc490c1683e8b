// The module loader's resolution of `require` names against its search list:
// whatever the name, the answer is a regular file's clean absolute path, or
// nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "module_path.h"

namespace {

QTemporaryDir* tree;

void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write("exports.x = 1;\n");
}

// A search list chosen by the bits of `choice` from the tree's folders, a
// missing folder, a file and the empty text.
QStringList searchList(uint8_t choice)
{
    const QString root = tree->path();
    const QStringList candidates = {
        root + "/main",           root + "/main/lib",    QString(),
        root + "/missing",        root + "/main/a.js",   root + "/other",
        root + "/main/lib/../..", root + "/main/./lib//"};
    QStringList list;
    for (int bit = 0; bit < 8; ++bit) {
        if (choice & (1 << bit))
            list << candidates.at(bit);
    }
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    tree = new QTemporaryDir();
    if (!tree->isValid())
        std::abort();
    const QString root = tree->path();
    for (const char* file :
         {"/main/a.js", "/main/lib/b.js", "/main/lib/sub/c.js", "/other/a.js", "/other/d"})
        makeFile(root + QLatin1String(file));
    QDir().mkpath(root + "/main/dir.js");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavix::fuzz::Input in(data, size);
    const QStringList directories = searchList(in.byte());
    const QString name = QString::fromUtf8(in.rest());
    const QString path = vantor::resolveModulePath(name, directories);
    if (!path.isEmpty()) {
        const QFileInfo found(path);
        FUZZ_CHECK(found.isFile() && found.isAbsolute());
        FUZZ_CHECK(path == QDir::cleanPath(path));
    }
    return 0;
}

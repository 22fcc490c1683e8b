// Zip archives read by the unpacker: entry names, sizes, methods and
// passwords of a hostile archive. Whatever it holds, nothing may be written
// outside the destination, and no working file may stay behind.
#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "services/zip/zipper.h"

using namespace tavix;

namespace {

QTemporaryDir* sandbox;

// The password the archive is opened with; the seeds are enciphered with "secret".
const char* password(uint8_t choice)
{
    switch (choice % 4) {
    case 0: return nullptr;
    case 1: return "secret";
    case 2: return "";
    default: return "wrong";
    }
}

// Everything under the sandbox except the archive, the destination folder and
// the single unpacked file.
QStringList strayFiles(const QString& root)
{
    QStringList stray;
    const QSet<QString> expected = {root + "/in.zip", root + "/out", root + "/single"};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!expected.contains(path))
            stray << path;
    }
    return stray;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    // In memory where possible: every input is written and unpacked.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    sandbox = new QTemporaryDir(base + QStringLiteral("/tavix-zip-fuzz-XXXXXX"));
    if (!sandbox->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const char* key = password(in.byte());
    const QString root = sandbox->path();
    const QString archive = root + QStringLiteral("/in.zip");
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(in.rest()) < 0)
            std::abort();
    }
    zip::unZipDir(archive, root + QStringLiteral("/out/"), key);
    zip::unZip(archive, root + QStringLiteral("/single"), key);
    const QStringList stray = strayFiles(root);
    if (!stray.isEmpty()) {
        std::fprintf(stderr, "written outside the destination: %s\n", qPrintable(stray.join(", ")));
        std::abort();
    }
    QDir(root + QStringLiteral("/out")).removeRecursively();
    QFile::remove(root + QStringLiteral("/single"));
    return 0;
}

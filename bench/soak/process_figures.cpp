#include "process_figures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

namespace tavix::soak {

namespace {

QByteArray procText(const char* name)
{
    QFile file(QStringLiteral("/proc/self/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

ProcessFigures processFigures()
{
    ProcessFigures figures;
    // statm: size resident shared ... in pages
    const QList<QByteArray> statm = procText("statm").split(' ');
    if (statm.size() > 1)
        figures.residentMiB =
            statm.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    // The listing itself holds one descriptor open while it reads.
    figures.openDescriptors = QDir(QStringLiteral("/proc/self/fd"))
                                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                  .size()
        - 1;
    const QRegularExpressionMatch threads =
        QRegularExpression(QStringLiteral("^Threads:\\s+(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(procText("status")));
    figures.threads = threads.hasMatch() ? threads.captured(1).toInt() : -1;
    return figures;
}

QString describe(const ProcessFigures& figures)
{
    return QStringLiteral("resident %1 MiB, %2 descriptors, %3 threads")
        .arg(figures.residentMiB, 0, 'f', 1)
        .arg(figures.openDescriptors)
        .arg(figures.threads);
}

}  // namespace tavix::soak

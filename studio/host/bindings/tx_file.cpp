#include "tx_file.h"

#include <QDebug>
#include <optional>

#include "caller_buffer.h"
#include "refused_arguments.h"
#include "script_values.h"
#include "script_text.h"
#include "services/file/path_arg.h"
#include "services/file/whole_text.h"
#include "tavix.h"

namespace vantor {

using vantor::CallerBuffer;
using vantor::engineText;

namespace {

constexpr int kListSlot = TX_FILE_NAME_SLOT;
// Room for entries that appear between counting and listing: the engine
// fills as many slots as it finds.
constexpr int kListSpareSlots = 256;

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

const QString kUtf8 = QStringLiteral("UTF-8");

// A path as the engine's file family takes it: backslashes separate too.
QString filePath(const QString& path)
{
    return tavix::file::pathArg(utf8(path).constData());
}

// Texts end at a zero character, as they do when they cross the C interface.
QString untilZero(const QString& text)
{
    const int zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

}  // namespace

QJSValue TX_file::append(QString path, QString text, QString encoding)
{
    if (refusesNul("file.append", {path}))
        return QJSValue(false);
    return QJSValue(
        TX_file_append(utf8(path).constData(), utf8(text).constData(), utf8(encoding).constData()));
}

QJSValue TX_file::append(QString path, QString text)
{
    return append(path, text, kUtf8);
}

QJSValue TX_file::appendBytes(QString path, QJSValue arrayName)
{
    if (refusesNul("file.appendBytes", {path}))
        return QJSValue(false);
    const std::optional<QByteArray> bytes = vantor::bytesOfNumbers(arrayName);
    if (!bytes)
        return QJSValue(false);
    return QJSValue(TX_file_appendBytes(utf8(path).constData(), bytes->constData(), bytes->size()));
}

QJSValue TX_file::copy(QString formPath, QString toPath)
{
    if (refusesNul("file.copy", {formPath, toPath}))
        return QJSValue(false);
    return QJSValue(TX_file_copy(utf8(formPath).constData(), utf8(toPath).constData()));
}

QJSValue TX_file::create(QString path)
{
    if (refusesNul("file.create", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_create(utf8(path).constData()));
}

QJSValue TX_file::remove(QString path)
{
    if (refusesNul("file.remove", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_remove(utf8(path).constData()));
}

QJSValue TX_file::exists(QString path)
{
    if (refusesNul("file.exists", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_exists(utf8(path).constData()));
}

QJSValue TX_file::getFileLiens(QString path)
{
    if (refusesNul("file.getFileLiens", {path}))
        return QJSValue(0);
    return QJSValue(TX_file_getFileLiens(utf8(path).constData()));
}

QJSValue TX_file::getFileLongDate(QString path)
{
    if (refusesNul("file.getFileLongDate", {path}))
        return QJSValue(QString());
    return engineText(TX_file_getFileLongDate(utf8(path).constData()));
}

QJSValue TX_file::getFileSize(QString path)
{
    if (refusesNul("file.getFileSize", {path}))
        return QJSValue(-1);
    return QJSValue(TX_file_getFileSize(utf8(path).constData()));
}

QJSValue TX_file::getFileStringDate(QString path)
{
    if (refusesNul("file.getFileStringDate", {path}))
        return QJSValue(QString());
    return engineText(TX_file_getFileStringDate(utf8(path).constData()));
}

QJSValue TX_file::getName(QString path)
{
    if (refusesNul("file.getName", {path}))
        return QJSValue(QString());
    return engineText(TX_file_getName(utf8(path).constData()));
}

QJSValue TX_file::isDir(QString path)
{
    if (refusesNul("file.isDir", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_isDir(utf8(path).constData()));
}

QJSValue TX_file::isEmptyDir(QString path)
{
    if (refusesNul("file.isEmptyDir", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_isEmptyDir(utf8(path).constData()));
}

QJSValue TX_file::isFile(QString path)
{
    if (refusesNul("file.isFile", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_isFile(utf8(path).constData()));
}

QStringList TX_file::listDir(QString path)
{
    if (refusesNul("file.listDir", {path}))
        return QStringList();
    const QByteArray name = utf8(path);
    const int count = TX_file_listDirCount(name.constData());
    if (count <= 0)
        return QStringList();
    CallerBuffer buffer(static_cast<std::size_t>(count + kListSpareSlots) * kListSlot);
    if (!buffer.ok())
        return QStringList();
    const int listed = TX_file_listDir(name.constData(), buffer.data());
    QStringList entries;
    for (int i = 0; i < listed && i < count; ++i) {
        const char* slot = buffer.data() + static_cast<std::size_t>(i) * kListSlot;
        entries << QString::fromUtf8(slot, static_cast<int>(qstrnlen(slot, kListSlot)));
    }
    return entries;
}

QJSValue TX_file::listDirCount(QString path)
{
    if (refusesNul("file.listDirCount", {path}))
        return QJSValue(0);
    return QJSValue(TX_file_listDirCount(utf8(path).constData()));
}

QJSValue TX_file::mkdirs(QString path)
{
    if (refusesNul("file.mkdirs", {path}))
        return QJSValue(false);
    return QJSValue(TX_file_mkdirs(utf8(path).constData()));
}

QJSValue TX_file::move(QString formPath, QString toPath)
{
    if (refusesNul("file.move", {formPath, toPath}))
        return QJSValue(false);
    return QJSValue(TX_file_move(utf8(formPath).constData(), utf8(toPath).constData()));
}

QJSValue TX_file::read(QString path, QString encoding)
{
    if (refusesNul("file.read", {path}))
        return QJSValue(QString());
    // The engine's reader without a caller-sized buffer: the whole text also of
    // files whose size is unknown beforehand (/proc) or that grow meanwhile.
    return QJSValue(
        untilZero(tavix::file::readWholeText(filePath(path), utf8(encoding), "TX_file_read")));
}

QJSValue TX_file::read(QString path)
{
    return read(path, kUtf8);
}

QJSValue TX_file::readBytes(QString path)
{
    if (refusesNul("file.readBytes", {path}))
        return vantor::byteValues(QByteArray());
    const QString name = filePath(path);
    const QByteArray text =
        tavix::file::readWholeText(name, QByteArray(), "TX_file_readBytes").toUtf8();
    // As many bytes as the file holds; all of them when its size is not known
    // beforehand (a /proc file reports 0).
    const int size = TX_file_getFileSize(utf8(path).constData());
    return vantor::byteValues(size > 0 ? text.left(size) : text);
}

QJSValue TX_file::readLineByNum(QString path, int lines)
{
    if (refusesNul("file.readLineByNum", {path}))
        return QJSValue(QString());
    const QString text =
        tavix::file::readWholeText(filePath(path), QByteArray(), "TX_file_readLineByNum");
    return QJSValue(untilZero(tavix::file::lineByNumber(text, lines).toString()));
}

QJSValue TX_file::readRaw(QString path)
{
    if (refusesNul("file.readRaw", {path}))
        return vantor::byteValues(QByteArray());
    // Unchanged bytes, as file.appendBytes takes them; arrays as long as
    // appendBytes accepts.
    const std::optional<QByteArray> bytes =
        tavix::file::readWholeFile(filePath(path), vantor::kMaxByteElements, "file.readRaw");
    return vantor::byteValues(bytes.value_or(QByteArray()));
}

QJSValue TX_file::rename(QString formPath, QString name)
{
    if (refusesNul("file.rename", {formPath, name}))
        return QJSValue(false);
    return QJSValue(TX_file_rename(utf8(formPath).constData(), utf8(name).constData()));
}

QJSValue TX_file::write(QString path, QString text, QString encoding)
{
    if (refusesNul("file.write", {path}))
        return QJSValue(false);
    return QJSValue(
        TX_file_write(utf8(path).constData(), utf8(text).constData(), utf8(encoding).constData()));
}

QJSValue TX_file::write(QString path, QString text)
{
    return write(path, text, kUtf8);
}

}  // namespace vantor

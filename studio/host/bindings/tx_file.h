// The script object `file`: files and folders.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>
#include <QStringList>

namespace vantor {

class TX_file : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue append(QString path, QString text, QString encoding);
    QJSValue append(QString path, QString text);
    QJSValue appendBytes(QString path, QJSValue arrayName);
    QJSValue copy(QString formPath, QString toPath);
    QJSValue create(QString path);
    QJSValue remove(QString path);
    QJSValue exists(QString path);
    QJSValue getFileLiens(QString path);
    QJSValue getFileLongDate(QString path);
    QJSValue getFileSize(QString path);
    QJSValue getFileStringDate(QString path);
    QJSValue getName(QString path);
    QJSValue isDir(QString path);
    QJSValue isEmptyDir(QString path);
    QJSValue isFile(QString path);
    QStringList listDir(QString path);
    QJSValue listDirCount(QString path);
    QJSValue mkdirs(QString path);
    QJSValue move(QString formPath, QString toPath);
    QJSValue read(QString path, QString encoding);
    QJSValue read(QString path);
    QJSValue readBytes(QString path);
    QJSValue readLineByNum(QString path, int lines);
    QJSValue readRaw(QString path);
    QJSValue rename(QString formPath, QString name);
    QJSValue write(QString path, QString text, QString encoding);
    QJSValue write(QString path, QString text);
};

}  // namespace vantor

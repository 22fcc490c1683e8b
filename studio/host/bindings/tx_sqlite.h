// The script object `sqlite`: one database, named by the last creat() call.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>

namespace vantor {

class TX_sqlite : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue creat(QString dbpath);
    QJSValue close();
    QJSValue createTable(QString tableName, QJSValue columns);
    QJSValue dropTable(QString tableName);
    QJSValue execSQL(QString sql);

private:
    QString dbpath_;
};

}  // namespace vantor

// The script object `sqlite`: one database, named by the last creat() call.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>
#include <QVariant>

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
    // With bound parameters (tx_sqlite_rows.cpp): an array for "?", an object for ":name".
    QVariant query(QString sql, QVariant params = QVariant());
    bool execSQL(QString sql, QVariant params);

private:
    QString dbpath_;
};

}  // namespace vantor

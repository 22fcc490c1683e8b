// sqlite.query and the two-argument sqlite.execSQL: statements with bound
// parameters on the database of the last creat() call.
#include <QByteArray>

#include "json_values.h"
#include "tavix.h"
#include "tx_sqlite.h"

namespace vantor {

QVariant TX_sqlite::query(QString sql, QVariant params)
{
    QByteArray json;
    if (!jsonArgument(params, "sqlite.query", &json))
        return {};
    return jsonAnswer(
        TX_sqlrows_query(dbpath_.toUtf8().constData(), sql.toUtf8().constData(), json.constData()));
}

bool TX_sqlite::execSQL(QString sql, QVariant params)
{
    QByteArray json;
    if (!jsonArgument(params, "sqlite.execSQL", &json))
        return false;
    return TX_sqlrows_exec(dbpath_.toUtf8().constData(), sql.toUtf8().constData(),
                           json.constData());
}

}  // namespace vantor

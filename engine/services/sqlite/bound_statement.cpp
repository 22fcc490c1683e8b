#include "bound_statement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>
#include <optional>

#include "core/json_argument.h"
#include "sqlite_connection.h"

namespace tavix::sqlite {

namespace {

// Whole numbers up to 2^53 are exact in a double: they are bound as integers,
// so that an INTEGER column compares and sorts them as such.
constexpr double kLargestExactWhole = 9007199254740992.0;

std::optional<QVariant> boundValue(const QJsonValue& value, const QString& where)
{
    switch (value.type()) {
    case QJsonValue::Null: return QVariant();
    case QJsonValue::Bool: return QVariant(qlonglong(value.toBool() ? 1 : 0));
    case QJsonValue::String: return QVariant(value.toString());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::fabs(number) <= kLargestExactWhole)
            return QVariant(qlonglong(number));
        return QVariant(number);
    }
    default: break;
    }
    qWarning(
        "SQL parameter %s is an array or object; only numbers, texts, booleans and null are bound",
        qUtf8Printable(where));
    return std::nullopt;
}

// ":name" for a key written with or without its colon.
QString placeholder(const QString& key)
{
    return key.startsWith(QLatin1Char(':')) ? key : QLatin1Char(':') + key;
}

bool bindParameters(QSqlQuery& query, const QByteArray& params)
{
    const std::optional<QJsonDocument> parsed = core::jsonArgument(params, "SQL parameters");
    if (!parsed)
        return false;
    if (parsed->isNull())
        return true;
    const QJsonDocument& document = *parsed;
    if (document.isArray()) {
        const QJsonArray items = document.array();
        for (int i = 0; i < items.size(); ++i) {
            const std::optional<QVariant> value = boundValue(items.at(i), QString::number(i + 1));
            if (!value)
                return false;
            query.addBindValue(*value);
        }
        return true;
    }
    if (document.isObject()) {
        const QJsonObject items = document.object();
        for (auto it = items.begin(); it != items.end(); ++it) {
            // Qt binds names of the ":name" form only; "@name" and "$name" would
            // stay unbound and fail with a bare "Parameter count mismatch".
            if (it.key().startsWith(QLatin1Char('@')) || it.key().startsWith(QLatin1Char('$'))) {
                qWarning(
                    "SQL parameter %s: only :name placeholders are bound by name; write :%s "
                    "in the statement",
                    qUtf8Printable(it.key()), qUtf8Printable(it.key().mid(1)));
                return false;
            }
            const std::optional<QVariant> value = boundValue(it.value(), it.key());
            if (!value)
                return false;
            query.bindValue(placeholder(it.key()), *value);
        }
        return true;
    }
    qWarning("SQL parameters must be an array or an object");
    return false;
}

QJsonValue columnValue(const QVariant& value)
{
    if (value.isNull())
        return QJsonValue::Null;
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt: return QJsonValue(double(value.toLongLong()));
    case QMetaType::Double: return QJsonValue(value.toDouble());
    case QMetaType::QByteArray: return QJsonValue(QString::fromLatin1(value.toByteArray().toHex()));
    default: return QJsonValue(value.toString());
    }
}

// Runs the statement on the open connection; `rows` collects its rows when given.
bool run(QSqlDatabase& db, const QString& sql, const QByteArray& params, QJsonArray* rows)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qWarning("SQL statement refused: %s", qUtf8Printable(query.lastError().text()));
        return false;
    }
    if (!bindParameters(query, params))
        return false;
    if (!query.exec()) {
        qWarning("SQL statement failed: %s", qUtf8Printable(query.lastError().text()));
        return false;
    }
    if (!rows)
        return true;
    const QSqlRecord record = query.record();
    while (query.next()) {
        QJsonObject row;
        for (int column = 0; column < record.count(); ++column)
            row.insert(record.fieldName(column), columnValue(query.value(column)));
        rows->append(row);
    }
    if (query.lastError().isValid()) {
        qWarning("SQL statement failed while reading rows: %s",
                 qUtf8Printable(query.lastError().text()));
        return false;
    }
    return true;
}

bool runOnFile(const QString& dbpath, const QString& sql, const QByteArray& params,
               QJsonArray* rows)
{
    QSqlDatabase db = obtainConnection(dbpath);
    if (!openDatabase(db)) {
        qWarning("Failed to open database %s: %s", qUtf8Printable(dbpath),
                 qUtf8Printable(db.lastError().text()));
        return false;
    }
    const bool done = run(db, sql, params, rows);
    db.close();
    return done;
}

}  // namespace

const char* queryRows(const QString& dbpath, const QString& sql, const QByteArray& params)
{
    static QByteArray kept;
    QJsonArray rows;
    if (!runOnFile(dbpath, sql, params, &rows))
        return nullptr;
    kept = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    return kept.constData();
}

bool execBound(const QString& dbpath, const QString& sql, const QByteArray& params)
{
    return runOnFile(dbpath, sql, params, nullptr);
}

}  // namespace tavix::sqlite

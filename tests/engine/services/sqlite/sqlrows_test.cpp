// Bound statements and query rows on real database files, checked with the
// sqlite3 program where the file's content matters.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include "log_capture.h"
#include "tavix.h"

using tavix::test::LogCapture;

namespace {

class SqlRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TX_sqlite_creat(db()));
        ASSERT_TRUE(
            TX_sqlite_execSQL(db(), "CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n)"));
    }

    const char* db()
    {
        path_ = (dir_.path() + "/rows.db").toStdString();
        return path_.c_str();
    }

    // The rows of a query, or a null document when it failed.
    QJsonDocument rows(const char* sql, const char* params = nullptr)
    {
        const char* text = TX_sqlrows_query(db(), sql, params);
        return text ? QJsonDocument::fromJson(text) : QJsonDocument();
    }

    QString sqlite3(const QString& sql)
    {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QString::fromStdString(path_), sql});
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir dir_;
    std::string path_;
};

TEST_F(SqlRows, TypesRoundTrip)
{
    ASSERT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t VALUES (?, ?, ?, x'00ff10', ?)",
                                u8R"([9007199254740991, 2.5, "中文 'quoted' \"x\"", null])"));
    ASSERT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t (i, n) VALUES (?, ?)", "[-42, true]"));
    const QJsonDocument result = rows("SELECT i, r, s, b, n FROM t ORDER BY rowid");
    ASSERT_TRUE(result.isArray());
    const QJsonArray list = result.array();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject first = list[0].toObject();
    EXPECT_EQ(first["i"].toDouble(), 9007199254740991.0);
    EXPECT_EQ(first["r"].toDouble(), 2.5);
    EXPECT_EQ(first["s"].toString(), QString::fromUtf8(u8"中文 'quoted' \"x\""));
    EXPECT_EQ(first["b"].toString(), "00ff10");
    EXPECT_TRUE(first["n"].isNull());
    EXPECT_EQ(list[1].toObject()["i"].toDouble(), -42.0);
    // A boolean is bound as 1, and a whole number as an integer, not a real.
    EXPECT_EQ(sqlite3("SELECT typeof(i) || ',' || typeof(n) || ',' || n FROM t WHERE i = -42"),
              "integer,integer,1");
    EXPECT_EQ(sqlite3("SELECT typeof(i) || typeof(r) || typeof(n) FROM t WHERE r = 2.5"),
              "integerrealnull");
    // A statement that gives no rows.
    EXPECT_EQ(QByteArray(TX_sqlrows_query(db(), "SELECT * FROM t WHERE 0", "[]")), "[]");
}

TEST_F(SqlRows, ParametersDefeatInjection)
{
    const char* hostile = R"(["x'); DROP TABLE t; --"])";
    ASSERT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t (s) VALUES (?)", hostile));
    EXPECT_EQ(sqlite3("SELECT s FROM t"), "x'); DROP TABLE t; --");
    const QJsonArray found = rows("SELECT count(*) AS c FROM t WHERE s = ?", hostile).array();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].toObject()["c"].toDouble(), 1.0);
    // The same text as an "OR 1=1" match finds nothing: it is compared, not parsed.
    EXPECT_EQ(
        QByteArray(TX_sqlrows_query(db(), "SELECT s FROM t WHERE s = ?", R"(["' OR 1=1 --"])")),
        "[]");
}

TEST_F(SqlRows, NamedAndPositionalParameters)
{
    EXPECT_TRUE(
        TX_sqlrows_exec(db(), "INSERT INTO t (i, s) VALUES (:a, :b)", R"({"a": 1, "b": "one"})"));
    EXPECT_TRUE(
        TX_sqlrows_exec(db(), "INSERT INTO t (i, s) VALUES (:a, :b)", R"({":b": "two", ":a": 2})"));
    EXPECT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t (s, i) VALUES (:b, :a)",
                                R"({"a": 3, ":b": "three"})"));
    EXPECT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t (s, i) VALUES (?, ?)", R"(["four", 4])"));
    EXPECT_EQ(sqlite3("SELECT group_concat(i || '=' || s, ' ') FROM t"),
              "1=one 2=two 3=three 4=four");
    const QJsonArray picked =
        rows("SELECT s FROM t WHERE i > :low AND i < :high ORDER BY i", R"({"low": 1, "high": 4})")
            .array();
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].toObject()["s"].toString(), "two");
    EXPECT_EQ(picked[1].toObject()["s"].toString(), "three");
}

TEST_F(SqlRows, WrongStatementsAndParametersFailWithTheReason)
{
    struct Case {
        const char* sql;
        const char* params;
        const char* logged;
    };
    const Case cases[] = {
        {"SELEC * FROM t", nullptr, "syntax error"},
        {"SELECT * FROM missing", "[]", "no such table"},
        {"SELECT * FROM t WHERE i = ?", "[1, 2]", "Parameter count mismatch"},
        {"SELECT * FROM t WHERE i = ?", "[[1]]", "only numbers, texts, booleans and null"},
        {"SELECT * FROM t WHERE i = ?", "[1", "not JSON"},
        {"SELECT * FROM t WHERE i = ?", "7", "not JSON"},
        {"SELECT * FROM t WHERE i = @a", R"({"@a": 1})", "write :a in the statement"},
        {"SELECT * FROM t WHERE i = $a", R"({"$a": 1})", "write :a in the statement"},
        {nullptr, nullptr, "SQL statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql ? c.sql : "null");
        LogCapture log;
        EXPECT_EQ(TX_sqlrows_query(db(), c.sql, c.params), nullptr);
        EXPECT_FALSE(TX_sqlrows_exec(db(), c.sql, c.params));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join("\n").toStdString();
    }
    LogCapture log;
    EXPECT_EQ(TX_sqlrows_query((dir_.path() + "/no/such/dir.db").toUtf8().constData(), "SELECT 1",
                               nullptr),
              nullptr);
    EXPECT_TRUE(log.contains("Failed to open database"));
    // The connection is usable afterwards.
    EXPECT_TRUE(TX_sqlrows_exec(db(), "INSERT INTO t (i) VALUES (?)", "[5]"));
}

}  // namespace

// sqlite.query and sqlite.execSQL with parameters, as scripts see them.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "script_harness.h"

using vantor::test::evaluate;

namespace {

TEST(ScriptRows, QueryGivesRowObjectsAndParametersAreBound)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("s.db");
    EXPECT_EQ(
        evaluate(
            "sqlite.creat('" + db
            + "');"
              "sqlite.execSQL('CREATE TABLE p (id INTEGER, name TEXT, w REAL, b BLOB)');"
              "[sqlite.execSQL('INSERT INTO p VALUES (?, ?, ?, ?)', [1, \"O'Brien\", 1.5, null]),"
              " sqlite.execSQL('INSERT INTO p (id, name) VALUES (:id, :name)', {id: 2, name: "
              "'王'}),"
              " sqlite.execSQL('INSERT INTO p (id) VALUES (3)')].join()"),
        "true,true,true");
    EXPECT_EQ(evaluate("var rows = sqlite.query('SELECT * FROM p WHERE id < ? ORDER BY id', [3]);"
                       "[rows.length, rows[0].id, rows[0].name, rows[0].w, rows[0].b === null,"
                       " typeof rows[0].id, rows[1].name].join('|')"),
              QString::fromUtf8(u8"2|1|O'Brien|1.5|true|number|王"));
    EXPECT_EQ(evaluate("sqlite.query('SELECT count(*) AS n FROM p')[0].n"), "3");
    // The one-argument form keeps answering true or false only.
    EXPECT_EQ(evaluate("typeof sqlite.execSQL('SELECT * FROM p')"), "boolean");
}

TEST(ScriptRows, FailuresGiveUndefinedAndFalse)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("f.db");
    EXPECT_EQ(evaluate("sqlite.creat('" + db
                       + "');"
                         "[typeof sqlite.query('SELEC 1'), sqlite.execSQL('INSERT INTO nothing "
                         "VALUES (?)', [1]),"
                         " typeof sqlite.query('SELECT ?', 'not a list'), typeof "
                         "sqlite.query('SELECT ?', [{}]),"
                         " sqlite.query('SELECT 1 AS one')[0].one].join()"),
              "undefined,false,undefined,undefined,1");
}

}  // namespace

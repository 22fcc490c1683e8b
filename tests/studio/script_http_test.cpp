// The script object `http` against a loopback server.
#include <QJSEngine>
#include <gtest/gtest.h>

#include "loopback_web_server.h"
#include "script_harness.h"
#include "tavix_mgr.h"

using tavix::test::LoopbackWebServer;
using vantor::test::evaluate;

namespace {

TEST(ScriptHttp, JsonBothWaysAndFailuresAsValues)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.running());
    vantor::TavixMgr::instance()->engine()->globalObject().setProperty("base", server.url(""));
    EXPECT_EQ(evaluate("var r = http.get(base + '/json', {json: true});"
                       "[r.status, r.body.a, r.body.list.length, r.body.text, "
                       "r.headers['content-type']].join('|')"),
              QString::fromUtf8(u8"200|1|2|中文|application/json"));
    EXPECT_EQ(
        evaluate(
            "var e = http.post(base + '/echo', {名: [1, null]}, {headers: {'X-Test': 't'}, json: "
            "true});"
            "[e.status, e.body.body, e.body.contentType, e.body.accept, e.body.test].join('|')"),
        QString::fromUtf8(u8"200|{\"名\":[1,null]}|application/json|application/json|t"));
    EXPECT_EQ(evaluate("var p = http.post(base + '/echo', 'plain text'); JSON.parse(p.body).body"),
              "plain text");
    EXPECT_EQ(
        evaluate(
            "var n = http.get(base + '/status/404'); [n.status, n.body, typeof n.error].join('|')"),
        "404|status 404|undefined");
    EXPECT_EQ(evaluate("var f = http.get(base + '/hang', {timeoutMs: 200}); [f.status, "
                       "f.error.length > 0].join()"),
              "0,true");
    EXPECT_EQ(evaluate("var b = http.get('not a url'); [b.status, typeof b.error].join()"),
              "0,string");
    EXPECT_EQ(
        evaluate(
            "var o = http.get(base + '/json', 'bad options'); [o.status, typeof o.error].join()"),
        "0,string");
}

}  // namespace

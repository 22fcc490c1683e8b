// Web requests of the http family against a loopback server started here.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include "log_capture.h"
#include "loopback_web_server.h"
#include "tavix.h"

using tavix::test::LogCapture;
using tavix::test::LoopbackWebServer;

namespace {

QJsonObject request(const char* method, const QString& url, const QByteArray& body = {},
                    const QJsonObject& options = {})
{
    const QByteArray optionsJson = QJsonDocument(options).toJson();
    const char* text =
        TX_http_request(method, url.toUtf8().constData(),
                        body.isNull() ? nullptr : body.constData(), optionsJson.constData());
    EXPECT_NE(text, nullptr);
    return text ? QJsonDocument::fromJson(text).object() : QJsonObject();
}

class Http : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LoopbackWebServer(true); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->running()); }

    static LoopbackWebServer* server;
};

LoopbackWebServer* Http::server = nullptr;

TEST_F(Http, StatusCodesHeadersAndRedirects)
{
    for (int status : {200, 201, 204, 404, 500}) {
        SCOPED_TRACE(status);
        const QJsonObject answer =
            request("GET", server->url(QStringLiteral("/status/%1").arg(status)));
        EXPECT_EQ(answer["status"].toInt(), status);
        EXPECT_FALSE(answer.contains("error"));
        if (status != 204) {
            EXPECT_EQ(answer["body"].toString(), QStringLiteral("status %1").arg(status));
        }
    }
    const QJsonObject json = request(nullptr, server->url("/redirect"));
    EXPECT_EQ(json["status"].toInt(), 200);
    const QJsonObject headers = json["headers"].toObject();
    EXPECT_EQ(headers["content-type"].toString(), "application/json");
    EXPECT_EQ(headers["x-twice"].toString(), "one, two");
    EXPECT_EQ(QJsonDocument::fromJson(json["body"].toString().toUtf8()).object()["text"].toString(),
              QString::fromUtf8(u8"中文"));
}

// Each redirect is followed as browsers do, and the answer is the last
// response's alone: its headers (the redirect's own Content-Type once came
// joined to them) and its body.
TEST_F(Http, RedirectsAnswerWithTheLastResponse)
{
    struct Case {
        int status;
        const char* method;
        const char* methodSeen;
        const char* bodySeen;
    };
    for (const Case& c : {Case{301, "POST", "GET", ""}, Case{302, "POST", "GET", ""},
                          Case{303, "PUT", "GET", ""}, Case{307, "POST", "POST", "data"},
                          Case{308, "PUT", "PUT", "data"}, Case{302, "PUT", "PUT", "data"}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.method);
        const QJsonObject answer =
            request(c.method, server->url(QStringLiteral("/moved/%1/echo").arg(c.status)), "data");
        EXPECT_EQ(answer["status"].toInt(), 200);
        EXPECT_EQ(answer["headers"].toObject()["content-type"].toString(), "application/json");
        const QJsonObject seen =
            QJsonDocument::fromJson(answer["body"].toString().toUtf8()).object();
        EXPECT_EQ(seen["method"].toString(), c.methodSeen);
        EXPECT_EQ(seen["body"].toString(), c.bodySeen);
    }
    const QJsonObject loop = request("GET", server->url("/loop"));
    EXPECT_EQ(loop["status"].toInt(), 0);
    EXPECT_EQ(loop["error"].toString(), "more than 20 redirects");
}

TEST_F(Http, BodiesAndHeadersGoOut)
{
    const QJsonObject echo = request(
        "post", server->url("/echo"), u8R"({"名": 1})",
        QJsonObject{
            {"headers", QJsonObject{{"X-Test", "yes"}, {"Content-Type", "application/json"}}}});
    EXPECT_EQ(echo["status"].toInt(), 200);
    const QJsonObject seen = QJsonDocument::fromJson(echo["body"].toString().toUtf8()).object();
    EXPECT_EQ(seen["method"].toString(), "POST");
    EXPECT_EQ(seen["body"].toString(), QString::fromUtf8(u8R"({"名": 1})"));
    EXPECT_EQ(seen["test"].toString(), "yes");
    EXPECT_EQ(seen["contentType"].toString(), "application/json");
    const QJsonObject put = request("PUT", server->url("/echo"), "x");
    EXPECT_EQ(
        QJsonDocument::fromJson(put["body"].toString().toUtf8()).object()["method"].toString(),
        "PUT");
}

TEST_F(Http, LargeBodySavedAtomically)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("big.bin");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    const int size = 20 << 20;
    const QJsonObject saved = request("GET", server->url(QStringLiteral("/big/%1").arg(size)), {},
                                      QJsonObject{{"saveTo", target}});
    EXPECT_EQ(saved["status"].toInt(), 200);
    EXPECT_EQ(saved["body"].toString(), "");
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.bin"});
    // An error page is not saved, and the file keeps what it held.
    const QJsonObject missing =
        request("GET", server->url("/status/404"), {}, QJsonObject{{"saveTo", target}});
    EXPECT_EQ(missing["status"].toInt(), 404);
    EXPECT_TRUE(missing["error"].toString().contains("not saved"));
    EXPECT_EQ(QFileInfo(target).size(), size);
    // A request that fails half-way leaves the file as it was, and no temporary file.
    const QJsonObject cut = request("GET", server->url("/hang"), {},
                                    QJsonObject{{"saveTo", target}, {"timeoutMs", 200}});
    EXPECT_EQ(cut["status"].toInt(), 0);
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.bin"});
    const QJsonObject unwritable = request("GET", server->url("/json"), {},
                                           QJsonObject{{"saveTo", dir.filePath("no/such/dir/f")}});
    EXPECT_EQ(unwritable["status"].toInt(), 0);
    EXPECT_TRUE(unwritable["error"].toString().contains("cannot write"));
}

TEST_F(Http, FailuresGiveStatusZeroAndAnError)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    struct Case {
        const char* name;
        QString url;
        int timeoutMs;
    };
    const Case cases[] = {
        {"never answers: the time-out", server->url("/hang"), 300},
        {"refused", QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort), 0},
        {"not a web address", QStringLiteral("ftp://127.0.0.1/x"), 0},
        {"malformed", QStringLiteral("http://[::1"), 0},
        {"empty", QString(), 0},
        {"untrusted certificate", server->secureUrl("/json"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        LogCapture log;
        QJsonObject options;
        if (c.timeoutMs)
            options["timeoutMs"] = c.timeoutMs;
        const QJsonObject answer = request("GET", c.url, {}, options);
        EXPECT_EQ(answer["status"].toInt(-1), 0);
        EXPECT_FALSE(answer["error"].toString().isEmpty());
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(log.contains("http:"));
    }
    EXPECT_EQ(TX_http_request("GET", "http://127.0.0.1/", nullptr, "[1]"), nullptr);
}

TEST_F(Http, StopAllEndsARequestOnAnotherThread)
{
    QJsonObject answer;
    std::thread waiter([&] { answer = request("GET", server->url("/hang")); });
    QElapsedTimer timer;
    timer.start();
    int stopped = 0;
    while (stopped == 0 && timer.elapsed() < 5000) {
        QThread::msleep(10);
        stopped = TX_http_stopAll();
    }
    waiter.join();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(answer["status"].toInt(-1), 0);
    EXPECT_EQ(answer["error"].toString(), "stopped");
}

}  // namespace

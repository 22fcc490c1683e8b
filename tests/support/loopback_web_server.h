// The loopback web server of the http tests (tests/engine/services/http/
// loopback_server.py), run by Debian's Python for as long as the object lives.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace tavix::test {

class LoopbackWebServer {
public:
    // With `secure`, also an https port with a self-signed certificate.
    explicit LoopbackWebServer(bool secure = false)
    {
        QStringList arguments{qEnvironmentVariable("TAVIX_SOURCE_DIR")
                              + QStringLiteral("/tests/engine/services/http/loopback_server.py")};
        if (secure) {
            const QString cert = keys_.filePath(QStringLiteral("cert.pem"));
            const QString key = keys_.filePath(QStringLiteral("key.pem"));
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                           "/CN=localhost", "-days", "1", "-keyout", key, "-out", cert});
            openssl.waitForFinished(30000);
            arguments << cert << key;
        }
        server_.start(QStringLiteral("/usr/bin/python3"), arguments);
        bool started = server_.waitForStarted(10000);
        while (started && !server_.canReadLine())
            started = server_.waitForReadyRead(10000);
        if (started) {
            const QStringList ports = QString::fromLatin1(server_.readLine()).trimmed().split(' ');
            if (ports.size() == 2) {
                port_ = ports[0].toInt();
                securePort_ = ports[1].toInt();
            }
        }
    }
    ~LoopbackWebServer()
    {
        server_.closeWriteChannel();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    LoopbackWebServer(const LoopbackWebServer&) = delete;
    LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

    bool running() const { return port_ > 0; }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    QString secureUrl(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(securePort_).arg(path);
    }

private:
    QTemporaryDir keys_;
    QProcess server_;
    int port_ = 0;
    int securePort_ = 0;
};

}  // namespace tavix::test

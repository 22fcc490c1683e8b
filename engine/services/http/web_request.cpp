#include "web_request.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "core/json_argument.h"

namespace tavix::http {

namespace {

constexpr int kDefaultTimeoutMs = 30000;
constexpr qint64 kBodyLimit = qint64(64) << 20;
constexpr int kMostRedirects = 20;

struct Options {
    QList<QPair<QByteArray, QByteArray>> headers;
    int timeoutMs = kDefaultTimeoutMs;
    QString saveTo;
};

// A request being waited for, as a stop from another thread sees it.
struct Pending {
    QNetworkReply* reply = nullptr;
    std::atomic<bool> stopped{false};
};

std::mutex pendingMutex;
std::set<Pending*> pendingRequests;

std::optional<Options> readOptions(const QByteArray& json)
{
    Options options;
    const std::optional<QJsonDocument> document = core::jsonArgument(json, "http: the options");
    if (!document)
        return std::nullopt;
    if (document->isNull())
        return options;
    if (!document->isObject()) {
        qWarning("http: the options are not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document->object();
    const QJsonObject headers = object.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        const QString value =
            it.value().isDouble() ? QString::number(it.value().toDouble()) : it.value().toString();
        options.headers.append({it.key().toUtf8(), value.toUtf8()});
    }
    const QJsonValue timeout = object.value(QStringLiteral("timeoutMs"));
    if (timeout.isDouble() && timeout.toDouble() >= 1)
        options.timeoutMs = int(std::min(timeout.toDouble(), double(1 << 30)));
    else if (!timeout.isUndefined() && !timeout.isNull())
        qWarning("http: timeoutMs must be a number of at least 1; %d ms is used",
                 kDefaultTimeoutMs);
    options.saveTo = object.value(QStringLiteral("saveTo")).toString();
    return options;
}

QByteArray answer(int status, const QJsonObject& headers, const QString& body, const QString& error)
{
    QJsonObject result;
    result.insert(QStringLiteral("status"), status);
    result.insert(QStringLiteral("headers"), headers);
    result.insert(QStringLiteral("body"), body);
    if (!error.isEmpty())
        result.insert(QStringLiteral("error"), error);
    return QJsonDocument(result).toJson(QJsonDocument::Compact);
}

QByteArray failure(const QString& url, const QString& error)
{
    qWarning("http: %s: %s", qUtf8Printable(url), qUtf8Printable(error));
    return answer(0, {}, QString(), error);
}

QJsonObject headersOf(const QNetworkReply& reply)
{
    QMap<QString, QString> joined;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        QString& slot = joined[QString::fromLatin1(name).toLower()];
        slot = slot.isEmpty() ? QString::fromUtf8(value)
                              : slot + QStringLiteral(", ") + QString::fromUtf8(value);
    }
    QJsonObject headers;
    for (auto it = joined.begin(); it != joined.end(); ++it)
        headers.insert(it.key(), it.value());
    return headers;
}

class Transfer {
public:
    Transfer(const QString& url, const Options& options) : url_(url), options_(options) {}

    QByteArray run(const QByteArray& method, const QByteArray& body)
    {
        const QUrl parsed(url_, QUrl::StrictMode);
        const QString scheme = parsed.scheme().toLower();
        if (!parsed.isValid() || parsed.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return failure(url_, QStringLiteral("not an http or https address"));
        if (!options_.saveTo.isEmpty()) {
            file_ = std::make_unique<QSaveFile>(options_.saveTo);
            if (!file_->open(QIODevice::WriteOnly))
                return failure(url_,
                               QStringLiteral("cannot write %1: %2")
                                   .arg(options_.saveTo, file_->errorString()));
        }
        QNetworkAccessManager manager;
        QDeadlineTimer deadline(options_.timeoutMs);
        Pending listed;
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            pendingRequests.insert(&listed);
        }
        QUrl address = parsed;
        QByteArray verb = method;
        QByteArray payload = body;
        std::unique_ptr<QNetworkReply> reply;
        for (int hop = 0;; ++hop) {
            reply = exchange(manager, address, verb, payload, deadline, &listed);
            const std::optional<QUrl> next = redirectTarget(*reply, address);
            if (!next || listed.stopped || timedOut_)
                break;
            if (hop == kMostRedirects) {
                redirectLoop_ = true;
                break;
            }
            // As browsers do: a 303 asks for the new address with GET, and so
            // does a 301 or 302 after a POST; 307 and 308 repeat the request.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if ((status == 303 && verb != "HEAD") || (status <= 302 && verb == "POST")) {
                verb = "GET";
                payload.clear();
            }
            address = *next;
        }
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            pendingRequests.erase(&listed);
        }
        return result(*reply, listed.stopped);
    }

private:
    static bool success(int status) { return status >= 200 && status < 300; }

    // Where a redirect answer sends the request next, if it is followed: not
    // from https to plain http. Redirects are followed here, each with a
    // reply of its own, so the answer's headers are the last response's
    // alone (Qt's own following joined a redirect's headers to them).
    static std::optional<QUrl> redirectTarget(QNetworkReply& reply, const QUrl& from)
    {
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply.rawHeader("Location");
        if (!isRedirect(status) || location.isEmpty())
            return std::nullopt;
        const QUrl next = from.resolved(QUrl::fromEncoded(location));
        const QString scheme = next.scheme().toLower();
        if (!next.isValid()
            || (scheme != QLatin1String("https")
                && (scheme != QLatin1String("http")
                    || from.scheme().toLower() == QLatin1String("https"))))
            return std::nullopt;
        return next;
    }

    static bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    // One request and its answer, waited for until `deadline` or a stop.
    std::unique_ptr<QNetworkReply> exchange(QNetworkAccessManager& manager, const QUrl& address,
                                            const QByteArray& verb, const QByteArray& payload,
                                            const QDeadlineTimer& deadline, Pending* listed)
    {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        for (const auto& [name, value] : options_.headers)
            request.setRawHeader(name, value);
        QEventLoop loop;
        std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb, payload));
        QNetworkReply* pending = reply.get();
        QObject::connect(pending, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(pending, &QNetworkReply::readyRead, pending,
                         [this, pending] { take(*pending); });
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, pending, [this, pending] {
            timedOut_ = true;
            pending->abort();
        });
        timer.start(int(std::max<qint64>(0, deadline.remainingTime())));
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            listed->reply = pending;
            if (listed->stopped)
                pending->abort();
        }
        if (!reply->isFinished())
            loop.exec();
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            listed->reply = nullptr;
        }
        take(*pending);
        return reply;
    }

    void take(QNetworkReply& reply)
    {
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply.readAll();
        if (isRedirect(status) && reply.hasRawHeader("Location"))
            return;  // a redirect's own body is not the answer
        if (file_ && success(status)) {
            if (file_->write(bytes) != bytes.size() && !writeFailed_) {
                writeFailed_ = true;
                reply.abort();
            }
            return;
        }
        if (body_.size() + bytes.size() > kBodyLimit) {
            tooLarge_ = true;
            reply.abort();
            return;
        }
        body_ += bytes;
    }

    QByteArray result(QNetworkReply& reply, bool stopped)
    {
        const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusAttribute.toInt();
        QString error;
        if (stopped)
            error = QStringLiteral("stopped");
        else if (timedOut_)
            error = QStringLiteral("no complete answer within %1 ms").arg(options_.timeoutMs);
        else if (redirectLoop_)
            error = QStringLiteral("more than %1 redirects").arg(kMostRedirects);
        else if (tooLarge_)
            error = QStringLiteral("the answer is larger than %1 MiB").arg(kBodyLimit >> 20);
        else if (writeFailed_)
            error =
                QStringLiteral("cannot write %1: %2").arg(options_.saveTo, file_->errorString());
        else if (!statusAttribute.isValid())  // no HTTP answer at all
            error = reply.errorString();
        if (!error.isEmpty()) {
            if (file_)
                file_->cancelWriting();
            return failure(url_, error);
        }
        QString saveNote;
        if (file_) {
            if (!success(status)) {
                file_->cancelWriting();
                saveNote = QStringLiteral("not saved to %1: the answer's status is %2")
                               .arg(options_.saveTo)
                               .arg(status);
                qWarning("http: %s: %s", qUtf8Printable(url_), qUtf8Printable(saveNote));
            } else if (!file_->commit()) {
                return failure(url_,
                               QStringLiteral("cannot write %1: %2")
                                   .arg(options_.saveTo, file_->errorString()));
            }
        }
        return answer(status, headersOf(reply), QString::fromUtf8(body_), saveNote);
    }

    QString url_;
    Options options_;
    std::unique_ptr<QSaveFile> file_;
    QByteArray body_;
    bool timedOut_ = false;
    bool tooLarge_ = false;
    bool redirectLoop_ = false;
    bool writeFailed_ = false;
};

}  // namespace

const char* request(const QString& method, const QString& url, const QByteArray& body,
                    const QByteArray& options)
{
    thread_local QByteArray kept;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed)
        return nullptr;
    if (!QCoreApplication::instance()) {
        kept = failure(url, QStringLiteral("no application object: call TX_api_initialize first"));
        return kept.constData();
    }
    const QByteArray verb =
        method.trimmed().isEmpty() ? QByteArray("GET") : method.trimmed().toUpper().toLatin1();
    kept = Transfer(url, *parsed).run(verb, body);
    return kept.constData();
}

int stopAll()
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    int count = 0;
    for (Pending* pending : pendingRequests) {
        if (pending->stopped)
            continue;
        pending->stopped = true;
        QNetworkReply* reply = pending->reply;
        // On the reply's own thread, whose loop is waiting for it; between
        // two redirects, the next request sees the flag.
        if (reply)
            QMetaObject::invokeMethod(
                reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        ++count;
    }
    return count;
}

}  // namespace tavix::http

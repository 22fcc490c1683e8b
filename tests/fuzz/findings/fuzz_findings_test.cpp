// The faults the fuzz targets found. Each input a target failed on is kept as a
// fixture in tests/fuzz/findings/<target>/ and replayed here through that
// target's own harness (built into this test with its entry points renamed),
// so its checks, and the sanitizers of a sanitized build, judge the mended code
// again; next to the replays, the mended behaviour itself.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "core/image_file.h"
#include "data_url_text.h"
#include "log_capture.h"
#include "recording_script.h"

extern "C" int recording_script_init(int*, char***);
extern "C" int recording_script_one(const uint8_t*, size_t);
extern "C" int editor_script_text_init(int*, char***);
extern "C" int editor_script_text_one(const uint8_t*, size_t);
extern "C" int picture_bytes_init(int*, char***);
extern "C" int picture_bytes_one(const uint8_t*, size_t);
extern "C" int qr_decode_init(int*, char***);
extern "C" int qr_decode_one(const uint8_t*, size_t);

namespace {

struct Harness {
    const char* target;
    int (*init)(int*, char***);
    int (*one)(const uint8_t*, size_t);
};

const Harness kHarnesses[] = {
    {"recording_script", recording_script_init, recording_script_one},
    {"editor_script_text", editor_script_text_init, editor_script_text_one},
    {"picture_bytes", picture_bytes_init, picture_bytes_one},
    {"qr_decode", qr_decode_init, qr_decode_one},
};

QString findingsFolder(const char* target)
{
    return qEnvironmentVariable("TAVIX_SOURCE_DIR") + QStringLiteral("/tests/fuzz/findings/")
        + QLatin1String(target);
}

QByteArray fixture(const char* target, const char* name)
{
    QFile file(findingsFolder(target) + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FuzzFindings, EveryFixtureReplaysCleanlyThroughItsHarness)
{
    for (const Harness& harness : kHarnesses) {
        const QDir folder(findingsFolder(harness.target));
        const QStringList fixtures = folder.entryList(QDir::Files, QDir::Name);
        ASSERT_FALSE(fixtures.isEmpty()) << "no fixtures in " << qPrintable(folder.path());
        harness.init(nullptr, nullptr);
        for (const QString& name : fixtures) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
            const QByteArray input = file.readAll();
            SCOPED_TRACE(qPrintable(harness.target + QStringLiteral("/") + name));
            EXPECT_EQ(harness.one(reinterpret_cast<const uint8_t*>(input.constData()),
                                  size_t(input.size())),
                      0);
        }
    }
}

// recording_script: a record at -1e300 ms followed by one at +1e300 ms; the
// times saturate at -2^62 and +2^62, whose difference overflowed 64 bits.
TEST(FuzzFindings, RecordingTimesFarApartGiveTheLongestSleep)
{
    const QJsonArray records =
        QJsonDocument::fromJson(
            R"([{"time":-1e300,"name":"keydown","keycode":1},{"time":1e300,"name":"keyup","keycode":1}])")
            .array();
    EXPECT_EQ(vantor::recordingToScript(records).toStdString(),
              "cs.keyDown(1);\nsleep(9223372036854775807);\ncs.keyUp(1);\n");
}

// editor_script_text: a quoted data URL of 100 bytes whose PNG header claims
// 15000 x 15000 pixels; the editor decoded it, allocating 900 MB, where the
// engine refuses it. It is refused before decoding now and stays text.
TEST(FuzzFindings, EditorRefusesADataUrlClaimingAHugePicture)
{
    const QByteArray input = fixture("editor_script_text", "png_header_claiming_15000x15000");
    ASSERT_FALSE(input.isEmpty());
    const QString text = QString::fromLatin1(input.mid(1));  // after the harness's mode byte
    const int start = text.indexOf(vantor::kDataUrlPrefix) + vantor::kDataUrlPrefix.size();
    const QString payload = text.mid(start, text.lastIndexOf(QLatin1Char('"')) - start);
    tavix::test::LogCapture log;
    EXPECT_TRUE(vantor::decodePicturePayload(payload).isNull());
    EXPECT_TRUE(log.contains(QStringLiteral("claims 15000 x 15000 pixels")))
        << qPrintable(log.lines().join('\n'));
    const QVector<vantor::ScriptPiece> pieces = vantor::splitScriptText(text);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces.first().kind, vantor::ScriptPiece::Text);
    EXPECT_EQ(pieces.first().text, text);
}

// picture_bytes: a 30-byte GIF whose screen is 2586 pixels wide and 0 high, and
// whose first frame reaches down to row 63879. The header gives no size, Qt's
// reader takes the frame's extent for the canvas and allocated 660 MB. The
// first frame is looked at before decoding now, from bytes and from files.
QByteArray gif(const QByteArray& screen, const QByteArray& beforeFrame, const QByteArray& frame)
{
    // 1-bit global colour table; one frame with the smallest LZW data.
    return "GIF89a" + screen + QByteArray("\x80\0\0", 3) + QByteArray("\xff\xff\xff\0\0\0", 6)
        + beforeFrame + ',' + frame + QByteArray("\0\x02\x02\x44\x01\0;", 7);
}

QSize sizeOf(const QImage& picture)
{
    return picture.isNull() ? QSize() : picture.size();
}

QByteArray le(int a, int b)
{
    const char bytes[] = {char(a & 0xff), char(a >> 8), char(b & 0xff), char(b >> 8)};
    return QByteArray(bytes, 4);
}

TEST(FuzzFindings, GifFramesReachingPastTheScreenAreMeasuredBeforeDecoding)
{
    const QByteArray comment = QByteArray("!\xfe\x05hello\0", 9);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize decoded;  // invalid: refused
        const char* logged;
    } cases[] = {
        {"the fuzzer's input",
         fixture("picture_bytes", "gif_frame_below_a_flat_screen"),
         {},
         "Refusing to decode a 2586 x 63879 picture"},
        {"a 1 x 1 picture", gif(le(1, 1), {}, le(0, 0) + le(1, 1)), {1, 1}, nullptr},
        {"a comment before the frame",
         gif(le(3, 2), comment, le(0, 0) + le(1, 1)),
         {3, 2},
         nullptr},
        {"a screen of 0 x 0", gif(le(0, 0), {}, le(0, 0) + le(1, 1)), {1, 1}, nullptr},
        {"a frame far below a small screen",
         gif(le(2, 2), {}, le(0, 60000) + le(20000, 1)),
         {},
         "Refusing to decode a 20000 x 60001 picture"},
        {"no frame",
         QByteArray("GIF89a") + le(4, 4) + QByteArray("\0\0\0;", 4),
         {},
         "Refusing to decode a GIF picture: no frame within its first 1024 KiB"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        tavix::test::LogCapture log;
        EXPECT_EQ(sizeOf(tavix::core::decodeImageBytes(c.bytes)), c.decoded);
        const QString path = folder.filePath(QStringLiteral("picture.gif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(sizeOf(tavix::core::readImageFile(path, "test")), c.decoded);
        if (c.logged) {
            EXPECT_EQ(log.lines().filter(QLatin1String(c.logged)).size(), 2)
                << qPrintable(log.lines().join('\n'));
        }
    }
}

// picture_bytes: a 45-byte ICO whose one entry claims 894,435,528 bytes; Qt's
// reader allocated them to read the entry in one piece. An ICO is refused when
// an entry, or a PNG picture inside it, claims more than the decoding limit.
// picture_bytes and qr_decode then: the claim of a PNG inside with two sides
// near 2^32 overflowed 64 bits; it is reckoned in floating point.
QByteArray ico(quint32 entryBytes, const QByteArray& picture)
{
    QByteArray bytes("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
    for (quint32 value : {entryBytes, quint32(22)}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((value >> shift) & 0xff);
    }
    return bytes + picture;
}

TEST(FuzzFindings, IcoEntriesAndPicturesInsideAreMeasuredBeforeDecoding)
{
    QByteArray written;
    QBuffer buffer(&written);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(&buffer, "ICO"));
    // A PNG header claiming 20000 x 20000 pixels.
    const QByteArray hugePng(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    const QByteArray widestPng(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\xff\xff\xff\xff\xff\xff\xff\xff"
        "\x08\x06\0\0\0",
        29);
    const struct {
        const char* name;
        QByteArray bytes;
        bool decoded;
        const char* logged;
    } cases[] = {
        {"the fuzzer's input", fixture("picture_bytes", "ico_entry_claiming_853_million_bytes"),
         false, "Refusing to decode an ICO picture claiming 853 MiB"},
        {"an ICO written by Qt", written, true, nullptr},
        {"an entry claiming 300 MiB", ico(300u << 20, written.mid(22)), false,
         "Refusing to decode an ICO picture claiming 300 MiB"},
        {"a PNG inside claiming 20000 x 20000", ico(quint32(hugePng.size()), hugePng), false,
         "Refusing to decode an ICO picture claiming 1525 MiB"},
        {"a PNG inside claiming 2^32 - 1 on each side", ico(quint32(widestPng.size()), widestPng),
         false, "Refusing to decode an ICO picture claiming 4398046511104 MiB"},
        {"the fuzzer's overflowing input",
         fixture("picture_bytes", "ico_png_sides_overflowing_64_bits"), false,
         "Refusing to decode an ICO picture claiming"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        tavix::test::LogCapture log;
        const QImage decoded = tavix::core::decodeImageBytes(c.bytes);
        EXPECT_EQ(!decoded.isNull(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(decoded.size(), QSize(16, 16));
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(QLatin1String(c.logged)))
                << qPrintable(log.lines().join('\n'));
        }
    }
}

}  // namespace

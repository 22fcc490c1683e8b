// The faults the fuzz targets found. Each input a target failed on is kept as a
// fixture in tests/fuzz/findings/<target>/ and replayed here through that
// target's own harness (built into this test with its entry points renamed),
// so its checks, and the sanitizers of a sanitized build, judge the mended code
// again; next to the replays, the mended behaviour itself.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "data_url_text.h"
#include "log_capture.h"
#include "recording_script.h"

extern "C" int recording_script_init(int*, char***);
extern "C" int recording_script_one(const uint8_t*, size_t);
extern "C" int editor_script_text_init(int*, char***);
extern "C" int editor_script_text_one(const uint8_t*, size_t);

namespace {

struct Harness {
    const char* target;
    int (*init)(int*, char***);
    int (*one)(const uint8_t*, size_t);
};

const Harness kHarnesses[] = {
    {"recording_script", recording_script_init, recording_script_one},
    {"editor_script_text", editor_script_text_init, editor_script_text_one},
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

}  // namespace

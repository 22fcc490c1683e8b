// The recorder's event records into script text: a JSON text as the recorder
// hands it over, or records built field by field from the input. Every line
// of the script must be one of the replay statements, with one sleep between
// two records.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <limits>

#include "fuzz_support.h"
#include "recording_script.h"

namespace {

const char* const kNames[] = {"mousemove", "lmousedown", "lmouseup", "rmousedown", "rmouseup",
                              "mousedown", "mouseup",    "keydown",  "keyup",      "mousewheel"};

QJsonValue number(tavix::fuzz::Input& in)
{
    const uint8_t kind = in.byte();
    switch (kind % 8) {
    case 0: return QJsonValue();  // missing
    case 1: return QStringLiteral("12");
    case 2: return std::numeric_limits<double>::infinity();
    case 3: return -std::numeric_limits<double>::infinity();
    case 4: return std::numeric_limits<double>::quiet_NaN();
    default: {
        const QByteArray bytes = in.shortBlock().leftJustified(8, '\0', true);
        double value;
        std::memcpy(&value, bytes.constData(), sizeof value);
        return value;
    }
    }
}

QJsonArray builtRecords(tavix::fuzz::Input& in)
{
    QJsonArray records;
    for (uint8_t count = in.byte(); count > 0; --count) {
        QJsonObject record;
        const uint8_t name = in.byte();
        record.insert(QStringLiteral("name"),
                      name < 200 ? QString::fromLatin1(kNames[name % 10])
                                 : QString::fromUtf8(in.shortBlock()));
        record.insert(QStringLiteral("time"), number(in));
        record.insert(QStringLiteral("x"), number(in));
        record.insert(QStringLiteral("y"), number(in));
        record.insert(QStringLiteral("keycode"), number(in));
        records.append(record);
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavix::fuzz::Input in(data, size);
    QJsonArray records;
    if (in.byte() % 2 == 0) {
        records = builtRecords(in);
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(in.rest());
        if (!document.isArray())
            return 0;
        records = document.array();
    }
    const QString script = vantor::recordingToScript(records);
    FUZZ_CHECK(script.isEmpty() || script.endsWith(QLatin1Char('\n')));
    static const QRegularExpression line(
        QStringLiteral("^(sleep\\(-?\\d+\\)|cs\\.mouse(Move|(Left|Right|Middle)(Down|Up))\\(-?\\d+,"
                       "-?\\d+\\)|cs\\.key(Down|Up)\\(-?\\d+\\));$"));
    int sleeps = 0;
    for (const QString& text : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        FUZZ_CHECK(line.match(text).hasMatch());
        sleeps += text.startsWith(QLatin1String("sleep("));
    }
    FUZZ_CHECK(sleeps <= std::max(0, records.size() - 1));
    return 0;
}

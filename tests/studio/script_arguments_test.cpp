// Arguments the script objects refuse, driven through vantor-run: a NUL in
// each kind of name, addresses app.openUrl does not open, special files that
// would block the OCR program; raw bytes through file.appendBytes and
// file.readRaw; and programs that app.launchApp and app.openUrl leave running.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include "script_harness.h"
#include "vantor_run_child.h"

namespace vantor::test {
namespace {

struct Refusal {
    const char* label;
    const char* expression;  // the call, with `dir` the test's folder
    const char* result;      // as check() describes it
    const char* log;         // the line on standard error
};

// keep.txt, pic.png and db.sqlite exist before the run; nothing named before
// the NUL may exist after it (the engine would have acted on that part).
const Refusal kRefusals[] = {
    {"path of file.write", "file.write('a.txt\\u0000.png', 'abcd')", "boolean false",
     "file.write: refused \"a.txt\\0.png\": it holds a NUL character"},
    {"path of file.append", "file.append('a.txt\\u0000', 'x', 'UTF-8')", "boolean false",
     "file.append: refused"},
    {"path of file.appendBytes", "file.appendBytes('a.txt\\u0000', [1])", "boolean false",
     "file.appendBytes: refused"},
    {"target of file.copy", "file.copy('keep.txt', 'a.txt\\u0000x')", "boolean false",
     "file.copy: refused"},
    {"source of file.move", "file.move('keep.txt\\u0000x', 'a.txt')", "boolean false",
     "file.move: refused"},
    {"name of file.rename", "file.rename('keep.txt', 'a.txt\\u0000')", "boolean false",
     "file.rename: refused"},
    {"path of file.create", "file.create('a.txt\\u0000')", "boolean false", "file.create: refused"},
    {"path of file.remove", "file.remove('keep.txt\\u0000/x')", "boolean false",
     "file.remove: refused"},
    {"path of file.mkdirs", "file.mkdirs('a.txt\\u0000/x')", "boolean false",
     "file.mkdirs: refused"},
    {"path of file.exists", "file.exists('keep.txt\\u0000x')", "boolean false",
     "file.exists: refused"},
    {"path of file.read", "file.read('keep.txt\\u0000x')", "text \"\"", "file.read: refused"},
    {"path of file.readRaw", "file.readRaw('keep.txt\\u0000x')", "array []",
     "file.readRaw: refused"},
    {"path of file.readBytes", "file.readBytes('keep.txt\\u0000x')", "array []",
     "file.readBytes: refused"},
    {"path of file.getFileSize", "file.getFileSize('keep.txt\\u0000x')", "number -1",
     "file.getFileSize: refused"},
    {"path of file.listDir", "file.listDir('.\\u0000x')", "array []", "file.listDir: refused"},
    {"path of image.read", "image.pixel(image.read(dir + '/pic.png\\u0000x'), 0, 0)", "number 0",
     "image.read: refused"},
    {"path of image.save",
     "image.save(image.read(dir + '/pic.png'), 'a.txt\\u0000.png', 'PNG', -1)", "boolean false",
     "image.save: refused"},
    {"address of image.load", "image.toBase64(image.load('file://' + dir + '/pic.png\\u0000x'))",
     "boolean false", "image.load: refused"},
    {"path of screenshots", "screenshots('a.txt\\u0000.png')", "boolean false",
     "screenshots: refused"},
    {"path of ocr.imgTextPath", "ocr.imgTextPath(dir + '/pic.png\\u0000x')", "text \"\"",
     "ocr.imgTextPath: refused"},
    {"path of app.launchApp", "app.launchApp('/bin/true\\u0000x')", "boolean false",
     "app.launchApp: refused"},
    {"address of app.openUrl", "app.openUrl('https://example.com/\\u0000javascript:x')",
     "boolean false", "app.openUrl: refused"},
    {"path of sqlite.creat", "sqlite.creat('a.txt\\u0000.db')", "boolean false",
     "sqlite.creat: refused"},
    {"table of sqlite.createTable",
     "sqlite.creat(dir + '/db.sqlite') && sqlite.createTable('a\\u0000x', ['c TEXT'])",
     "boolean false", "sqlite.createTable: refused \"a\\0x\""},
    {"column of sqlite.createTable", "sqlite.createTable('a', ['c TEXT\\u0000, d BLOB'])",
     "boolean false", "sqlite.createTable: refused \"c TEXT\\0, d BLOB\""},
    {"table of sqlite.dropTable", "sqlite.dropTable('keep\\u0000x')", "boolean false",
     "sqlite.dropTable: refused"},
    {"statement of sqlite.execSQL", "sqlite.execSQL('DROP TABLE keep\\u0000;')", "boolean false",
     "sqlite.execSQL: refused"},
    {"archive of utils.zipFile", "utils.zipFile('keep.txt', 'a.txt\\u0000.zip')", "number 0",
     "utils.zipFile: refused"},
    {"folder of utils.zipDir", "utils.zipDir('.\\u0000x', 'a.zip')", "number 0",
     "utils.zipDir: refused"},
    {"file of utils.md5", "utils.md5('keep.txt\\u0000x')", "text \"\"", "utils.md5: refused"},
    {"file of utils.decodeQRCode", "utils.decodeQRCode('keep.txt\\u0000x')", "text \"\"",
     "utils.decodeQRCode: refused"},
    // Addresses: only http, https, file and mailto reach the desktop's handler.
    {"javascript address", "app.openUrl('javascript:alert(1)')", "boolean false",
     "app.openUrl: refused \"javascript:alert(1)\""},
    {"bare word", "app.openUrl('foo')", "boolean false", "app.openUrl: refused \"foo\""},
    {"address without scheme", "app.openUrl('www.example.com')", "boolean false",
     "app.openUrl: refused \"www.example.com\""},
    {"ftp address", "app.openUrl('ftp://example.com/x')", "boolean false",
     "app.openUrl: refused \"ftp://example.com/x\""},
    {"data address", "app.openUrl('data:text/html,<b>x</b>')", "boolean false",
     "app.openUrl: refused \"data:text/html"},
    {"program's own scheme", "app.openUrl('steam://run/1')", "boolean false",
     "app.openUrl: refused \"steam://run/1\""},
    {"empty address", "app.openUrl('')", "boolean false", "app.openUrl: refused \"\""},
    // Files the OCR program would wait on until its time-out.
    {"character device for ocr.imgTextPath", "ocr.imgTextPath('/dev/zero')", "text \"\"",
     "ocr.imgTextPath: not a regular file: /dev/zero"},
    {"FIFO for ocr.imgTextPath", "ocr.imgTextPath(dir + '/fifo')", "text \"\"",
     "ocr.imgTextPath: not a regular file:"},
    {"character device for ocr.imgText", "ocr.imgText('/dev/zero')", "text \"\"",
     "ocr.imgText: not a regular file: /dev/zero"},
    {"FIFO for ocr.imgText", "ocr.imgText(dir + '/fifo')", "text \"\"",
     "ocr.imgText: not a regular file:"},
};

// Addresses that are opened, each with what the handler is given.
const char* const kOpened[][2] = {
    {"http://example.com/a", "http://example.com/a"},
    {"https://example.com/a?b=c", "https://example.com/a?b=c"},
    {"HTTPS://example.com/", "https://example.com/"},
    {"mailto:someone@example.com", "mailto:someone@example.com"},
    {"file:///tmp", "file:///tmp"},
};

class ScriptArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write("keep.txt", "keep");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(folder_.file("pic.png")));
        ASSERT_EQ(mkfifo(folder_.file("fifo").toUtf8().constData(), 0600), 0);
    }

    ScriptFolder folder_;
};

TEST_F(ScriptArguments, RefusedArgumentsFailWithALogLineAndTouchNothing)
{
    const QString opened = folder_.file("opened.txt");
    QByteArray script = kCheckPrelude;
    script += "var dir = '" + folder_.path().toUtf8() + "';\n";
    script += "sqlite.creat(dir + '/db.sqlite'); sqlite.createTable('keep', ['c TEXT']);\n";
    for (const Refusal& refusal : kRefusals)
        script += QStringLiteral("check(\"%1\", function () { return %2; });\n")
                      .arg(QString::fromUtf8(refusal.label), QString::fromUtf8(refusal.expression))
                      .toUtf8();
    for (const auto& address : kOpened)
        script += QStringLiteral("check('%1', function () { return app.openUrl('%1'); });\n")
                      .arg(QLatin1String(address[0]))
                      .toUtf8();
    script +=
        "check('table kept', function () { return sqlite.execSQL('SELECT * FROM keep'); });\n";

    // A FIFO or device read by the OCR program would hold the run for 30 s each.
    const ChildResult run = folder_.runScript(script, withRecordingOpener(folder_, opened), 20000);
    ASSERT_TRUE(run.finished) << "the run waited on a special file";
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> results = checkedResults(run.out);
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.label);
        EXPECT_EQ(results.value(refusal.label), QString::fromUtf8(refusal.result));
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(refusal.log))) << run.err.toStdString();
    }
    for (const auto& address : kOpened)
        EXPECT_EQ(results.value(address[0]), QStringLiteral("boolean true")) << address[0];
    EXPECT_EQ(results.value("table kept"), "boolean true");

    // Only the allowed addresses reached the handler, and nothing before a NUL was acted on.
    QStringList expected;
    for (const auto& address : kOpened)
        expected << address[1];
    QFile log(opened);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts), expected);
    const QStringList left =
        QDir(folder_.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_EQ(left,
              (QStringList{"db.sqlite", "fifo", "keep.txt", "opened.txt", "opener", "pic.png",
                           "script.js"}));
    QFile keep(folder_.file("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), "keep");
}

// file.readRaw gives back exactly what file.appendBytes wrote, every byte value
// included, where file.readBytes decodes text.
TEST_F(ScriptArguments, AllByteValuesRoundTripThroughAppendBytesAndReadRaw)
{
    const ChildResult run = folder_.runScript(
        QByteArray(kCheckPrelude)
            + "var all = [];\n"
              "for (var i = 0; i < 256; i++) all.push(i);\n"
              "check('append', function () { return file.appendBytes('all.bin', all); });\n"
              "check('again', function () { return file.appendBytes('all.bin', [-1, 256, 300]); });\n"
              "check('raw', function () { return file.readRaw('all.bin').join(); });\n"
              "check('missing', function () { return file.readRaw('none.bin'); });\n"
              "check('device', function () { return file.readRaw('/dev/zero'); });\n"
              "check('fifo', function () { return file.readRaw('fifo'); });\n"
              "check('folder', function () { return file.readRaw('.'); });\n"
              "check('empty', function () { file.create('empty.bin'); return file.readRaw('empty.bin'); });\n"
              "check('backslash', function () { return file.readRaw('.\\\\all.bin').length; });\n",
        QProcessEnvironment::systemEnvironment(), 20000);
    ASSERT_TRUE(run.finished) << "readRaw waited on a special file";
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> results = checkedResults(run.out);
    QStringList values;
    for (int i = 0; i < 256; ++i)
        values << QString::number(i);
    values << "255"
           << "0"
           << "44";
    EXPECT_EQ(results.value("append"), "boolean true");
    EXPECT_EQ(results.value("again"), "boolean true");
    EXPECT_EQ(results.value("raw"), "text \"" + values.join(',') + "\"");
    for (const char* label : {"missing", "device", "fifo", "folder", "empty"})
        EXPECT_EQ(results.value(label), QStringLiteral("array []")) << label;
    EXPECT_EQ(results.value("backslash"), "number 259");
    EXPECT_TRUE(run.err.contains("file.readRaw: not a regular file: /dev/zero"))
        << run.err.toStdString();

    QFile written(folder_.file("all.bin"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    ASSERT_EQ(bytes.size(), 259);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i);
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

qint64 pidIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// What a script opens runs on its own: a pipe from vantor-run ends with the
// script, while the program and the browser it started are still running.
TEST_F(ScriptArguments, LaunchedProgramsOutliveTheRunAndKeepNoneOfItsOutput)
{
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        GTEST_FAIL() << "xdg-open is missing: run tools/setup.sh (package xdg-utils)";
    // Each writes its process id, then runs for a minute writing nothing.
    const QString program =
        folder_.write("program.sh", "#!/bin/sh\necho $$ > program.pid\nexec sleep 60\n", true);
    folder_.write("browser.sh",
                  "#!/bin/sh\necho \"$1\" > browser.url\necho $$ > browser.pid\nexec sleep 60\n",
                  true);
    // xdg-open in its plain mode, with the browser named by $BROWSER.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        environment.remove(name);
    environment.insert("BROWSER", folder_.file("browser.sh"));
    folder_.write("script.js",
                  "log.info(app.launchApp('" + program.toUtf8() + "'));\n"
                  "log.info(app.openUrl('https://example.com/a?b=c'));\n"
                  "log.info('done');\n");

    const ChildResult run = folder_.runShell("\"$VANTOR_RUN\" script.js | cat", environment, 20000);
    const qint64 programPid = pidIn(folder_.file("program.pid"));
    const qint64 browserPid = pidIn(folder_.file("browser.pid"));
    const bool bothAlive = alive(programPid) && alive(browserPid);
    for (const qint64 pid : {programPid, browserPid})
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);

    ASSERT_TRUE(run.finished) << "the pipe stayed open while the launched programs ran";
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "true\ntrue\ndone\n") << run.err.toStdString();
    EXPECT_TRUE(bothAlive) << "program " << programPid << ", browser " << browserPid;
    QFile url(folder_.file("browser.url"));
    ASSERT_TRUE(url.open(QIODevice::ReadOnly));
    EXPECT_EQ(url.readAll(), "https://example.com/a?b=c\n");
}

// The desktop's handler says it failed: the call is false and the log says why.
TEST_F(ScriptArguments, AFailingHandlerGivesFalseWithALogLine)
{
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        GTEST_FAIL() << "xdg-open is missing: run tools/setup.sh (package xdg-utils)";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        environment.remove(name);
    environment.insert("BROWSER", "false");
    const ChildResult run = folder_.runScript(
        QByteArray(kCheckPrelude)
            + "check('web', function () { return app.openUrl('https://example.com/'); });\n",
        environment, 20000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(checkedResults(run.out).value("web"), "boolean false") << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression(
        "TX_app_openUrl: cannot open https://example.com/: xdg-open ended with status [1-9]")))
        << run.err.toStdString();
}

}  // namespace
}  // namespace vantor::test

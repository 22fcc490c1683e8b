// Inline pictures as scripts need them: a cut or pasted picture is a string,
// one outside a string is shown as the fault it is, tall pictures are laid out
// whole and big ones shown smaller while the script keeps them as they are.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "editor_fixture.h"
#include "picture_data.h"

namespace vantor::test {
namespace {

// Rows of a grab holding a colour of the test pattern.
QVector<int> rowsWith(const QImage& shot, QColor colour)
{
    QVector<int> rows;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == colour) {
                rows.append(y);
                break;
            }
    return rows;
}

int pixelsOf(const QImage& shot, const QRect& area, bool (*match)(QColor))
{
    int count = 0;
    for (int y = qMax(0, area.top()); y <= qMin(shot.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(shot.width() - 1, area.right()); ++x)
            count += match(shot.pixelColor(x, y));
    return count;
}

bool faultRed(QColor c)
{
    return c.red() > 180 && c.green() < 40 && c.blue() < 40 && c != QColor(230, 40, 40);
}

QString pictureMarkerText(QString text, const QString& url)
{
    return text.replace(url, "P");
}

// Alt+S puts the cut picture on the clipboard and the window calls the
// editor's paste; typing around it on an empty line makes a script that runs.
TEST_F(EditorTest, CutPictureOnAnEmptyLineThenTypingAroundItRuns)
{
    const QImage picture = patternPicture(40, 20);
    editor->setScriptText("");
    ASSERT_TRUE(clipboardFromXclip(pngBytes(picture), "image/png"));
    editor->paste();
    ASSERT_EQ(pictureCount(), 1);
    QTest::keyClick(editor.get(), Qt::Key_Home);
    QTest::keyClicks(editor.get(), "var found = imagev.mouseLeftClick(");
    QTest::keyClick(editor.get(), Qt::Key_End);
    QTest::keyClicks(editor.get(), ");");
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClicks(editor.get(), "log.info(\"ran \" + found);");
    const QString script = editor->toScriptText();
    const QString url = dataUrl(pngBytes(pictureOnLine(1)));
    ASSERT_TRUE(
        script.startsWith("var found = imagev.mouseLeftClick(\"data:image/png;base64,iVBOR"))
        << script.left(80).toStdString();
    EXPECT_TRUE(script.contains("\");\nlog.info(\"ran \" + found);"))
        << script.right(40).toStdString();

    // The run gets this very text; the editor is out of the way so that the
    // search does not find the picture in it.
    editor->hide();
    QTemporaryDir dir;
    QFile file(dir.filePath("cut.js"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    QProcess run;
    run.start(QStringLiteral(VANTOR_RUN), {file.fileName()});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("ran false")) << out.toStdString() << err.toStdString();
    EXPECT_FALSE(err.contains("uncaught exception")) << err.toStdString();
}

// A pasted or dropped picture gets its quotes unless it lands in a string.
TEST_F(EditorTest, PastedAndDroppedPicturesAreQuotedOutsideStrings)
{
    const QImage picture = patternPicture(16, 8);
    const struct {
        const char* line;      // | marks the cursor, or the two ends of the selection
        const char* expected;  // P stands for the data URL
    } cases[] = {
        {"|", "\"P\""},
        {"click(|);", "click(\"P\");"},
        {"click(\"|\");", "click(\"P\");"},
        {"click('|');", "click('P');"},
        {"x = \"a|b\";", "x = \"aPb\";"},
        {"s = \"\\\"|\";", "s = \"\\\"P\";"},
        {"a(\"x\", |);", "a(\"x\", \"P\");"},
        {"click(|old|);", "click(\"P\");"},
        {"f(); // note |", "f(); // note P"},
        {"/* \" */ f(|);", "/* \" */ f(\"P\");"},
    };
    ASSERT_TRUE(clipboardFromXclip(pngBytes(picture), "image/png"));
    for (const bool dropped : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(dropped ? "dropped: " : "pasted: ") + c.line);
            QString line = QString::fromUtf8(c.line);
            const int anchor = line.indexOf('|');
            line.remove(anchor, 1);
            const int position = line.contains('|') ? line.indexOf('|') : anchor;
            line.remove('|');
            editor->setScriptText(line);
            QTextCursor cursor(editor->document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
            if (dropped) {
                if (anchor != position)
                    continue;  // a drop lands where it is let go
                auto* data = new QMimeData;
                data->setImageData(picture);
                ASSERT_TRUE(drop(data, editor->cursorRect(cursor).center() + QPoint(1, 0)));
                delete data;
            } else {
                QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
            }
            ASSERT_EQ(pictureCount(), 1);
            const QString url = dataUrl(pngBytes(pictureOnLine(1)));
            EXPECT_EQ(pictureMarkerText(editor->toScriptText(), url).toStdString(),
                      std::string(c.expected));
        }
    }
}

// A picture that stands outside a string (its quote deleted) is drawn with a
// red frame and says why in its tooltip; putting the quote back clears it.
TEST_F(EditorTest, PictureOutsideAStringShowsItsFault)
{
    const QString url = dataUrl(pngBytes(patternPicture(60, 30)));
    editor->setScriptText("imagev.mouseLeftClick(\"" + url + "\");\n");
    const auto pictureRect = [&] {
        QTextCursor at(editor->document());
        const int position = editor->toPlainText().indexOf(QChar::ObjectReplacementCharacter);
        at.setPosition(position);
        const QRect before = editor->cursorRect(at);
        at.setPosition(position + 1);
        const QRect after = editor->cursorRect(at);
        return QRect(QPoint(before.left(), after.bottom() - 29),
                     QPoint(after.left() - 1, after.bottom()));
    };
    const auto faultShown = [&] {
        QTest::qWait(20);
        const QImage shot = editor->viewport()->grab().toImage();
        return pixelsOf(shot, pictureRect().adjusted(-2, -2, 2, 2), faultRed) > 60;
    };
    EXPECT_FALSE(faultShown());
    const QRect rect = pictureRect();
    const MycodeEdit::PictureSpot quoted = editor->pictureAt(rect.center());
    ASSERT_FALSE(quoted.name.isEmpty());
    EXPECT_EQ(editor->pictureToolTip(quoted), "图片 60 × 30");

    // Backspace the opening quote.
    QTextCursor cursor(editor->document());
    cursor.setPosition(23);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    ASSERT_EQ(pictureCount(), 1);
    EXPECT_TRUE(faultShown());
    if (!qEnvironmentVariableIsEmpty("EDITOR_SCREENSHOT_FAULT"))
        editor->grab().save(qEnvironmentVariable("EDITOR_SCREENSHOT_FAULT"));
    const MycodeEdit::PictureSpot bare = editor->pictureAt(pictureRect().center());
    ASSERT_FALSE(bare.name.isEmpty());
    EXPECT_TRUE(editor->pictureToolTip(bare).contains("双引号"))
        << editor->pictureToolTip(bare).toStdString();
    // The tooltip shows as the user hovers.
    QHelpEvent hover(QEvent::ToolTip, pictureRect().center(),
                     editor->viewport()->mapToGlobal(pictureRect().center()));
    QApplication::sendEvent(editor->viewport(), &hover);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text().contains("双引号"); }, 3000));

    QTest::keyClick(editor.get(), Qt::Key_QuoteDbl);
    EXPECT_FALSE(faultShown());
    EXPECT_EQ(editor->toScriptText(), "imagev.mouseLeftClick(\"" + url + "\");\n");
}

// A picture taller than the line takes the height it needs below the line
// above, at every scroll position.
TEST_F(EditorTest, TallPictureIsLaidOutWhole)
{
    const QString url = dataUrl(pngBytes(patternPicture(120, 300)));
    editor->setScriptText("// above\nvar a = 1;\nimagev.mouseLeftClick(\"" + url
                          + "\");\nnext();\n");
    for (int scroll : {0, 10}) {
        SCOPED_TRACE(scroll);
        editor->resize(800, 360 - scroll);
        QTest::qWait(20);
        const QImage shot = editor->viewport()->grab().toImage();
        const QVector<int> red = rowsWith(shot, QColor(230, 40, 40));
        const QVector<int> yellow = rowsWith(shot, QColor(250, 220, 20));
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(yellow.isEmpty());
        // Top half red, bottom half yellow: 300 rows in all, none of them on line 2.
        EXPECT_EQ(yellow.last() - red.first() + 1, 300);
        EXPECT_GE(red.first(), lineY(3, 0) - editor->gutter()->y());
        EXPECT_GT(red.first(), lineY(2, 0) + QFontMetrics(editor->font()).height() - 2);
        if (!qEnvironmentVariableIsEmpty("EDITOR_SCREENSHOT_TALL") && scroll == 0)
            editor->grab().save(qEnvironmentVariable("EDITOR_SCREENSHOT_TALL"));
    }
}

// Pictures wider than the editor or larger than 800 x 600 are shown scaled
// down with their real size in the tooltip; the script keeps their bytes.
TEST_F(EditorTest, BigPicturesAreShownSmallerAndSavedAsTheyAre)
{
    const QString huge = dataUrl(pngBytes(patternPicture(2400, 1500, QColor(40, 160, 90))));
    const QString wide = dataUrl(pngBytes(patternPicture(780, 60)));
    const QString small = dataUrl(pngBytes(patternPicture(300, 200)));
    const QString script =
        "// big\na(\"" + huge + "\");\nb(\"" + wide + "\");\nc(\"" + small + "\");\nend();\n";
    editor->resize(700, 500);
    editor->setScriptText(script);
    QTest::qWait(20);
    const int limit = editor->viewport()->width() - 8;
    const struct {
        int line;
        QSize real;
        QSize shown;
    } pictures[] = {
        {2, {2400, 1500}, {qMin(800, limit), qRound(qMin(800, limit) * 1500.0 / 2400)}},
        {3, {780, 60}, {limit, qRound(limit * 60.0 / 780)}},
        {4, {300, 200}, {300, 200}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.line);
        const QTextBlock block = editor->document()->findBlockByNumber(p.line - 1);
        const int height = editor->blockHeight(block);
        EXPECT_GE(height, p.shown.height());
        EXPECT_LE(height, p.shown.height() + QFontMetrics(editor->font()).height());
        QTextCursor at(block);
        at.setPosition(block.position() + 4);
        editor->setTextCursor(at);
        editor->ensureCursorVisible();
        QTest::qWait(20);
        const QRect before = editor->cursorRect(at);
        at.setPosition(block.position() + 3);
        const int left = editor->cursorRect(at).left();
        EXPECT_NEAR(before.left() - left, p.shown.width(), 1);
        const MycodeEdit::PictureSpot spot =
            editor->pictureAt(QPoint(left + 2, before.bottom() - 2));
        ASSERT_FALSE(spot.name.isEmpty());
        const QString tip = editor->pictureToolTip(spot);
        EXPECT_TRUE(
            tip.startsWith(QStringLiteral("图片 %1 × %2").arg(p.real.width()).arg(p.real.height())))
            << tip.toStdString();
        EXPECT_EQ(tip.contains("缩小显示"), p.shown != p.real) << tip.toStdString();
        EXPECT_EQ(pictureOnLine(p.line).size(), p.real);
    }
    EXPECT_EQ(editor->toScriptText(), script);
    if (!qEnvironmentVariableIsEmpty("EDITOR_SCREENSHOT_HUGE")) {
        editor->setTextCursor(QTextCursor(editor->document()));
        editor->ensureCursorVisible();
        QTest::qWait(20);
        editor->grab().save(qEnvironmentVariable("EDITOR_SCREENSHOT_HUGE"));
    }

    // A big picture pasted in is written with all of its own pixels.
    const QImage pasted = patternPicture(1600, 900);
    editor->setScriptText("x(\"\");");
    QTextCursor between(editor->document());
    between.setPosition(3);
    editor->setTextCursor(between);
    editor->insertImageResource(QUrl("dropped_big"), pasted);
    const QString text = editor->toScriptText();
    ASSERT_TRUE(text.startsWith("x(\"data:image/png;base64,"));
    const QString payload = text.mid(25, text.size() - 25 - 3);
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(payload.toLatin1()))
                  .convertToFormat(QImage::Format_ARGB32),
              pasted);
}

// A PNG file pasted from another program or dropped is written into the
// script as it came, byte for byte: nothing to encode before the next run.
TEST_F(EditorTest, PastedAndDroppedPngFilesAreKeptByteForByte)
{
    // Stored without compression: the editor's own encoder would write other bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(patternPicture(600, 400)));
    ASSERT_NE(png, pngBytes(patternPicture(600, 400)));
    const QString expected = "a(\"" + dataUrl(png) + "\");";

    editor->setScriptText("a();");
    QTextCursor cursor(editor->document());
    cursor.setPosition(2);
    editor->setTextCursor(cursor);
    ASSERT_TRUE(clipboardFromXclip(png, "image/png"));
    QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(editor->toScriptText() == expected)
        << editor->toScriptText().left(60).toStdString();

    QTemporaryDir dir;
    QFile file(dir.filePath("button.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    editor->setScriptText("a();");
    cursor = QTextCursor(editor->document());
    cursor.setPosition(2);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file.fileName())});
    ASSERT_TRUE(drop(data, editor->cursorRect(cursor).center() + QPoint(1, 0)));
    delete data;
    EXPECT_TRUE(editor->toScriptText() == expected)
        << editor->toScriptText().left(60).toStdString();
}

}  // namespace
}  // namespace vantor::test

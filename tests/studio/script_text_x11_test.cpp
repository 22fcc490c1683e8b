// Text with its place as scripts use it: words of a picture, a missing text,
// and imagev.clickText on the "确定" button of a real Qt dialog.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QJSEngine>
#include <QTest>
#include <gtest/gtest.h>

#include "display.h"
#include "script_harness.h"
#include "tavix_mgr.h"

using vantor::test::evaluate;

namespace {

TEST(ScriptText, WordsOfAPictureAndAMissingText)
{
    TAVIX_REQUIRE_X11();
    QImage picture(400, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QPoint(30, 70), QString::fromUtf8(u8"打开 文件"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    vantor::TavixMgr::instance()->engine()->globalObject().setProperty(
        "picture", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    EXPECT_EQ(evaluate("ocr.words(picture).map(function (w) { return w.text; }).join('|')"),
              QString::fromUtf8(u8"打开|文件"));
    EXPECT_EQ(
        evaluate("var w = ocr.words(picture)[0]; [w.x > 20, w.x < 40, w.y > 40, w.y < 60].join()"),
        "true,true,true,true");
    EXPECT_EQ(evaluate("typeof ocr.words('not a picture')"), "undefined");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(
        evaluate("typeof ocr.findText('Zyxwvut nowhere', {x: 0, y: 0, width: 300, height: 200})"),
        "undefined");
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(evaluate("typeof ocr.screenWords({x: 0, y: 0, width: 0, height: 5})"), "undefined");
}

TEST(ScriptText, ClickTextPressesTheDialogsButton)
{
    TAVIX_REQUIRE_X11();
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Tavix"));
    box.setText(QStringLiteral("Save the changes before closing?"));
    QPushButton* ok = box.addButton(QString::fromUtf8(u8"确定"), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8(u8"取消"), QMessageBox::RejectRole);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::qWait(300);
    EXPECT_EQ(evaluate(QString::fromUtf8(u8"imagev.clickText('确定')")), "true");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 5000));
    EXPECT_EQ(box.clickedButton(), ok);
}

}  // namespace

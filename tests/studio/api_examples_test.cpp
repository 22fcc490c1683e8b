// Every call form of the script API reference run through vantor-run, with
// the result the reference promises; and the catalogue's ready-to-run
// examples as they stand. A form without an example here fails the test, so
// the reference cannot list what no script has run.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

#include "api_table.h"
#include "catalogue_text.h"
#include "message_box_closer.h"
#include "script_harness.h"
#include "vantor_run_child.h"

namespace vantor::test {
namespace {

struct Example {
    const char* method;  // "object.name", or ".name" for a global function
    int form;            // index of the call form in the reference
    const char* what;
    const char* body;  // a function body returning the value check() describes
    // check()'s description exactly, or a regular expression after "~"
    const char* expected;
};

const char* const kPoint = "~point -?\\d+,-?\\d+|undefined";

// The script's variables: dir, A (a.png: 40 x 30 red, a blue 5 x 5 square at
// (10, 8)), B (b.png: 40 x 30 green), T (text.png: "HELLO 42"), img and imgBig
// (handles of a.png), imgSmall (the 9 x 9 part of a.png at (8, 6)), black (a
// data URL of a 6 x 6 black picture), textUrl (text.png as a data URL), area
// (image.rect(1500, 900, 40, 40), black on the test's Xvfb).
const Example kExamples[] = {
    // app
    {"app.launchApp", 0, "a file goes to the handler", "return app.launchApp(dir + '/lines.txt');",
     "boolean true"},
    {"app.launchApp", 0, "missing file", "return app.launchApp(dir + '/none.txt');",
     "boolean false"},
    {"app.openUrl", 0, "web address", "return app.openUrl('https://example.com/');",
     "boolean true"},
    {"app.openUrl", 0, "bare word", "return app.openUrl('www.example.com');", "boolean false"},
    {"app.openUrl", 0, "a required argument left out", "return app.openUrl();", "~threw .+"},
    // global functions
    {".getClip", 0, "", "return typeof getClip();", "text \"string\""},
    {".getColor", 0, "", "return getColor(1500, 900);", "text \"#000000\""},
    {".msg", 0, "", "return msg('hello');", "number 1"},
    {".screenshots", 0, "", "return [screenshots(dir + '/s.png'), file.isFile(dir + '/s.png')];",
     "array [true,true]"},
    {".sleep", 0, "", "return sleep(10);", "number 1"},
    {".toast", 0, "", "return toast('hello');", "number 1"},
    {".require", 0, "exports", "return require('mod.js').v;", "number 7"},
    {".require", 0, "missing", "return require('none.js');", "undefined"},
    // cs
    {"cs.home", 0, "", "return cs.home();", "undefined"},
    {"cs.mouseLeftClick", 0, "", "return cs.mouseLeftClick(30, 30);", "undefined"},
    {"cs.mouseLeftDoubleClick", 0, "", "return cs.mouseLeftDoubleClick(30, 30);", "undefined"},
    {"cs.mouseLeftDown", 0, "", "return cs.mouseLeftDown(30, 30);", "undefined"},
    {"cs.mouseLeftUp", 0, "", "return cs.mouseLeftUp(30, 30);", "undefined"},
    {"cs.mouseRightClick", 0, "", "return cs.mouseRightClick(30, 30);", "undefined"},
    {"cs.mouseRightDoubleClick", 0, "", "return cs.mouseRightDoubleClick(30, 30);", "undefined"},
    {"cs.mouseRightDown", 0, "", "return cs.mouseRightDown(30, 30);", "undefined"},
    {"cs.mouseRightUp", 0, "", "return cs.mouseRightUp(30, 30);", "undefined"},
    {"cs.mouseMiddleClick", 0, "", "return cs.mouseMiddleClick(30, 30);", "undefined"},
    {"cs.mouseMiddleDoubleClick", 0, "", "return cs.mouseMiddleDoubleClick(30, 30);", "undefined"},
    {"cs.mouseMiddleDown", 0, "", "return cs.mouseMiddleDown(30, 30);", "undefined"},
    {"cs.mouseMiddleUp", 0, "", "return cs.mouseMiddleUp(30, 30);", "undefined"},
    {"cs.mouseMove", 0, "", "return cs.mouseMove(30, 30);", "undefined"},
    {"cs.mouseDrag", 0, "", "return cs.mouseDrag(30, 30, 60, 60);", "undefined"},
    {"cs.keyDown", 0, "", "return cs.keyDown(65);", "undefined"},
    {"cs.keyPress", 0, "", "return cs.keyPress(65);", "undefined"},
    {"cs.keyUp", 0, "", "return cs.keyUp(65);", "undefined"},
    // device
    {"device.baseOS", 0, "", "return device.baseOS();", "~text \".+\""},
    {"device.board", 0, "", "return typeof device.board();", "text \"string\""},
    {"device.BootLoader", 0, "", "return typeof device.BootLoader();", "text \"string\""},
    {"device.getBattery", 0, "", "return device.getBattery();", "~number -?\\d+"},
    {"device.getBrightness", 0, "", "return device.getBrightness();", "~text \"-?\\d+(\\.\\d+)?\""},
    {"device.getMusicMaxVolume", 0, "", "return device.getMusicMaxVolume();", "~number -?\\d+"},
    {"device.height", 0, "", "return device.height();", "~number [1-9]\\d*"},
    {"device.isCharging", 0, "", "return device.isCharging();", "~boolean (true|false)"},
    {"device.isScreenOn", 0, "", "return device.isScreenOn();", "~boolean (true|false)"},
    {"device.setBrightness", 0, "", "return device.setBrightness(100);", "~boolean (true|false)"},
    {"device.width", 0, "", "return device.width();", "~number [1-9]\\d*"},
    // file
    {"file.append", 0, "adds a line end",
     "file.append(dir + '/ap.txt', 'first add'); file.append(dir + '/ap.txt', 'first add', "
     "'UTF-8');"
     "return file.read(dir + '/ap.txt');",
     "text \"first add\\nfirst add\\n\""},
    {"file.appendBytes", 0, "",
     "return [file.appendBytes(dir + '/b.bin', [65, 66, 300])].concat(file.readRaw(dir + "
     "'/b.bin'));",
     "array [true,65,66,44]"},
    {"file.copy", 0, "",
     "return [file.copy(dir + '/lines.txt', dir + '/copy.txt'), file.read(dir + '/copy.txt')];",
     "array [true,\"one\\ntwo\\nthree\\n\"]"},
    {"file.create", 0, "new, then existing",
     "return [file.create(dir + '/new.txt'), file.create(dir + '/new.txt')];",
     "array [true,false]"},
    {"file.remove", 0, "a folder goes with its whole tree",
     "file.mkdirs(dir + '/tree/a/b'); file.write(dir + '/tree/a/b/c.txt', 'x');"
     "return [file.remove(dir + '/tree'), file.exists(dir + '/tree')];",
     "array [true,false]"},
    {"file.exists", 0, "",
     "return [file.exists(dir + '/lines.txt'), file.exists(dir), file.exists(dir + '/none')];",
     "array [true,true,false]"},
    {"file.getFileLiens", 0, "", "return file.getFileLiens(dir + '/lines.txt');", "number 3"},
    {"file.getFileLongDate", 0, "", "return file.getFileLongDate(dir + '/lines.txt');",
     "~text \"\\d+\""},
    {"file.getFileSize", 0, "",
     "return [file.getFileSize(dir + '/lines.txt'), file.getFileSize(dir + '/none')];",
     "array [14,-1]"},
    {"file.getFileStringDate", 0, "", "return file.getFileStringDate(dir + '/lines.txt');",
     "~text \"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\""},
    {"file.getName", 0, "", "return file.getName(dir + '/lines.txt');", "text \"lines.txt\""},
    {"file.isDir", 0, "",
     "return [file.isDir(dir), file.isDir(dir + '/lines.txt'), file.isDir('.')];",
     "array [true,false,false]"},
    {"file.isEmptyDir", 0, "a regular file counts as empty",
     "return [file.isEmptyDir(dir + '/empty'), file.isEmptyDir(dir + '/lines.txt'), "
     "file.isEmptyDir(dir + '/none'),"
     "file.isEmptyDir(dir + '/listed')];",
     "array [true,true,false,false]"},
    {"file.isFile", 0, "", "return [file.isFile(dir + '/lines.txt'), file.isFile(dir)];",
     "array [true,false]"},
    {"file.listDirCount", 0, "", "return file.listDirCount(dir + '/listed');", "number 3"},
    {"file.listDir", 0, "",
     "return [file.listDir(dir + '/listed').join(), file.listDir(dir + '/none').length];",
     "array [\"A.txt,b.txt,c\",0]"},
    {"file.mkdirs", 0, "", "return [file.mkdirs(dir + '/m/n'), file.isDir(dir + '/m/n')];",
     "array [true,true]"},
    {"file.move", 0, "",
     "file.write(dir + '/mv.txt', 'x'); return [file.move(dir + '/mv.txt', dir + '/moved.txt'),"
     "file.exists(dir + '/mv.txt'), file.exists(dir + '/moved.txt')];",
     "array [true,false,true]"},
    {"file.read", 0, "UTF-8 by default", "return file.read(dir + '/lines.txt');",
     "text \"one\\ntwo\\nthree\\n\""},
    {"file.read", 0, "up to the first zero byte", "return file.read(dir + '/zero.txt');",
     "text \"ab\""},
    {"file.read", 0, "named encoding", "return file.read(dir + '/gbk.txt', 'GB18030');",
     "text \"中文\""},
    {"file.readBytes", 0, "decoded text cut to the file's size",
     "return file.readBytes(dir + '/raw.bin');", "array [65,10,239,191]"},
    {"file.readLineByNum", 0, "first, below 1, past the end",
     "var p = dir + '/lines.txt'; return [file.readLineByNum(p, 1), file.readLineByNum(p, 0), "
     "file.readLineByNum(p, 99)];",
     "array [\"one\",\"three\",\"three\"]"},
    {"file.readRaw", 0, "the file's own bytes", "return file.readRaw(dir + '/raw.bin');",
     "array [65,13,10,255]"},
    {"file.rename", 0, "",
     "file.write(dir + '/rn.txt', 'x'); return [file.rename(dir + '/rn.txt', 'renamed.txt'),"
     "file.exists(dir + '/renamed.txt')];",
     "array [true,true]"},
    {"file.write", 0, "",
     "return [file.write(dir + '/w.txt', 'hello'), file.write(dir + '/w.txt', '中', 'GB18030'),"
     "file.readRaw(dir + '/w.txt').join()];",
     "array [true,true,\"214,208\"]"},
    // image: results checked through their pixels (0xAARRGGBB)
    {"image.blur", 0, "in place",
     "var h = image.read(A); image.blur(h, 3, 3, 0, 1); return image.pixel(h, 0, 0);",
     "number 4294901760"},
    {"image.clip", 0, "in place",
     "var h = image.read(A); image.clip(h, 10, 8, 5, 5); return image.pixel(h, 0, 0);",
     "number 4278190335"},
    {"image.concat", 0, "second to the right",
     "return image.pixel(image.concat(image.read(A), image.read(B), 5), 41, 0);",
     "number 4278255360"},
    {"image.concat", 1, "from files into a file",
     "image.concat(A, B, 5, dir + '/ab.png'); return image.pixel(image.read(dir + '/ab.png'), 41, "
     "0);",
     "number 4278255360"},
    {"image.copy", 0, "kept from later operations",
     "var c = image.copy(image.grayscale(image.read(A))); image.grayscale(image.read(B));"
     "return image.pixel(c, 0, 0) == image.pixel(image.grayscale(image.read(A)), 0, 0);",
     "boolean true"},
    {"image.cvtColor", 0, "", "return image.pixel(image.cvtColor(image.read(A), 6), 0, 0) != 0;",
     "boolean true"},
    {"image.detectsColor", 0, "the tested point",
     "return image.detectsColor(img, '#ff0000', 1, 2, 10, 'rgb');", "point 1,2"},
    {"image.detectsColor", 0, "a colour without # counts as black",
     "return [image.detectsColor(img, 'ff0000', 1, 2, 10, 'rgb'), "
     "image.detectsColor(image.read(dir + '/black.png'),"
     "'ff0000', 1, 2, 10, 'rgb') !== undefined];",
     "array [null,true]"},
    {"image.findColor", 0, "", "return image.findColor(img, '#0000ff');", "point 10,8"},
    {"image.findColor", 0, "first character taken for #",
     "return [image.findColor(img, 'x0000ff'), image.findColor(img, '0000ff')];",
     "array [{\"x\":10,\"y\":8},null]"},
    {"image.findColor", 0, "corners of a rectangle",
     "return image.findColor(img, '#0000ff', 16, image.rect(12, 9, 40, 30));", "point 12,9"},
    {"image.findColorEquals", 0, "", "return image.findColorEquals(img, '#0000ff');", "point 10,8"},
    {"image.findImage", 0, "top-left corner", "return image.findImage(img, imgSmall);",
     "point 8,6"},
    {"image.findImage", 0, "not there", "return image.findImage(image.read(B), imgSmall);",
     "undefined"},
    {"image.fromBase64", 0, "plain Base64", "return image.pixel(image.fromBase64(plain), 0, 0);",
     "number 4278190080"},
    {"image.fromBase64", 0, "a data URL is not plain Base64",
     "return [image.pixel(image.fromBase64(black), 0, 0), "
     "image.pixel(image.fromBase64(black.substring(black.indexOf(',') + 1)), 0, 0)];",
     "array [0,4278190080]"},
    {"image.fromBytes", 0, "",
     "return image.pixel(image.fromBytes(image.toBytes(image.read(A))), 10, 8);",
     "number 4278190335"},
    {"image.gaussianBlur", 0, "",
     "return image.pixel(image.gaussianBlur(image.read(A), 3, 3), 0, 0);", "number 4294901760"},
    {"image.grayscale", 0, "",
     "var p = image.pixel(image.grayscale(image.read(A)), 0, 0);"
     "return (p & 0xff) == ((p >> 8) & 0xff) && (p & 0xff) == ((p >> 16) & 0xff);",
     "boolean true"},
    {"image.inRange", 0, "",
     "var h = image.inRange(image.read(A), 0, 255);"
     "return [image.pixel(h, 0, 0) & 0xffffff, image.pixel(h, 10, 8) & 0xffffff].sort().join();",
     "text \"0,16777215\""},
    {"image.interval", 0, "",
     "var h = image.interval(img, '#0000ff', 10); return [image.pixel(h, 10, 8), image.pixel(h, 0, "
     "0)];",
     "array [4294967295,4278190080]"},
    {"image.load", 0, "a file address", "return image.pixel(image.load('file://' + A), 0, 0);",
     "number 4294901760"},
    {"image.pixel", 0, "", "return image.pixel(img, 0, 0);", "number 4294901760"},
    {"image.pixel", 0, "outside the picture",
     "return [image.pixel(img, 40, 0), image.pixel(img, -1, 0)];", "array [4278190080,4278190080]"},
    {"image.read", 0, "missing file", "return image.pixel(image.read(dir + '/none.png'), 0, 0);",
     "number 0"},
    {"image.rect", 0, "", "return JSON.stringify(image.rect(1, 2, 3, 4));",
     "text "
     "\"{\\\"topLeft\\\":{\\\"x\\\":1,\\\"y\\\":2},\\\"bottomRight\\\":{\\\"x\\\":3,\\\"y\\\":4}}"
     "\""},
    {"image.resize", 0, "",
     "var h = image.resize(image.read(A), 20, 15); return [image.pixel(h, 6, 5), image.pixel(h, 1, "
     "1)];",
     "array [4278190335,4294901760]"},
    {"image.rotate", 0, "",
     "return image.pixel(image.rotate(image.read(A), 20, 15, 180), 39 - 12, 29 - 10);",
     "number 4278190335"},
    {"image.save", 0, "",
     "return [image.save(img, dir + '/saved.png', 'png', -1), image.pixel(image.read(dir + "
     "'/saved.png'), 10, 8)];",
     "array [true,4278190335]"},
    {"image.scale", 0, "", "return image.pixel(image.scale(image.read(A), 20, 15), 6, 5);",
     "number 4278190335"},
    {"image.toBase64", 0, "",
     "return [image.toBase64(img).substring(0, 11), image.toBase64(image.read(dir + '/none'))];",
     "array [\"iVBORw0KGgo\",false]"},
    {"image.toBytes", 0, "",
     "var b = image.toBytes(img); return [b[0], b.length > 8, image.toBytes(image.read(dir + "
     "'/none'))];",
     "array [-119,true,0]"},
    // imagev: the black template on the black screen of the test's Xvfb
    {"imagev.mouseLeftClick", 0, "", "return imagev.mouseLeftClick(black, area);", "boolean true"},
    {"imagev.mouseLeftClickRect", 0, "", "return imagev.mouseLeftClickRect(black, area);",
     "boolean true"},
    {"imagev.mouseLeftDoubleClick", 0, "", "return imagev.mouseLeftDoubleClick(black, area);",
     "boolean true"},
    {"imagev.mouseLeftDoubleClickRect", 0, "",
     "return imagev.mouseLeftDoubleClickRect(black, area);", "boolean true"},
    {"imagev.mouseLeftDown", 0, "", "return imagev.mouseLeftDown(black, area);", "boolean true"},
    {"imagev.mouseLeftDownRect", 0, "", "return imagev.mouseLeftDownRect(black, area);",
     "boolean true"},
    {"imagev.mouseLeftUp", 0, "", "return imagev.mouseLeftUp(black, area);", "boolean true"},
    {"imagev.mouseLeftUpRect", 0, "", "return imagev.mouseLeftUpRect(black, area);",
     "boolean true"},
    {"imagev.mouseRightClick", 0, "", "return imagev.mouseRightClick(black, area);",
     "boolean true"},
    {"imagev.mouseRightClickRect", 0, "", "return imagev.mouseRightClickRect(black, area);",
     "boolean true"},
    {"imagev.mouseRightDoubleClick", 0, "", "return imagev.mouseRightDoubleClick(black, area);",
     "boolean true"},
    {"imagev.mouseRightDoubleClickRect", 0, "",
     "return imagev.mouseRightDoubleClickRect(black, area);", "boolean true"},
    {"imagev.mouseRightDown", 0, "", "return imagev.mouseRightDown(black, area);", "boolean true"},
    {"imagev.mouseRightDownRect", 0, "", "return imagev.mouseRightDownRect(black, area);",
     "boolean true"},
    {"imagev.mouseRightUp", 0, "", "return imagev.mouseRightUp(black, area);", "boolean true"},
    {"imagev.mouseRightUpRect", 0, "", "return imagev.mouseRightUpRect(black, area);",
     "boolean true"},
    {"imagev.mouseLeftClick", 0, "not on the screen",
     "return imagev.mouseLeftClick(textUrl, area);", "boolean false"},
    {"imagev.findImage", 0, "the centre", "return imagev.findImage(black, area);",
     "point 1503,903"},
    {"imagev.findImage", 0, "whole screen", "return imagev.findImage(black);", kPoint},
    // ocr
    {"ocr.imgText", 0, "data URL", "return ocr.imgText(textUrl).indexOf('HELLO') >= 0;",
     "boolean true"},
    {"ocr.imgText", 1, "handle", "return ocr.imgText(image.read(T)).indexOf('HELLO') >= 0;",
     "boolean true"},
    {"ocr.imgTextPath", 0, "", "return ocr.imgTextPath(T).indexOf('HELLO') >= 0;", "boolean true"},
    // sqlite
    {"sqlite.creat", 0, "", "return sqlite.creat(dir + '/db.sqlite');", "boolean true"},
    {"sqlite.createTable", 0, "", "return sqlite.createTable('t', ['a TEXT', 'b INTEGER']);",
     "boolean true"},
    {"sqlite.execSQL", 0, "",
     "return [sqlite.execSQL(\"INSERT INTO t VALUES ('x', 1)\"), sqlite.execSQL('NOT SQL')];",
     "array [true,false]"},
    {"sqlite.execSQL", 1, "bound values, never pasted into the SQL",
     "return [sqlite.execSQL('INSERT INTO t VALUES (?, ?)', [\"y'); DROP TABLE t; --\", 2]), "
     "sqlite.execSQL('INSERT INTO t VALUES (:a, :b)', {a: 'z', b: 3})];",
     "array [true,true]"},
    {"sqlite.query", 0, "rows keyed by column name",
     "return sqlite.query('SELECT a, b FROM t WHERE b >= ? ORDER BY b', [2]);",
     "array [{\"a\":\"y'); DROP TABLE t; --\",\"b\":2},{\"a\":\"z\",\"b\":3}]"},
    {"sqlite.query", 0, "a wrong statement", "return sqlite.query('SELECT nothing FROM');",
     "undefined"},
    {"sqlite.dropTable", 0, "also a missing table",
     "return [sqlite.dropTable('t'), sqlite.dropTable('t')];", "array [true,true]"},
    {"sqlite.close", 0, "", "return sqlite.close();", "boolean true"},
    // utils
    {"utils.createQRCode", 0, "",
     "var q = utils.createQRCode('qr text', 200);"
     "var b = image.toBytes(q);"  // a PNG: width and height at bytes 16 to 23
     "return [((b[18] & 255) << 8) | (b[19] & 255), ((b[22] & 255) << 8) | (b[23] & 255), "
     "utils.decodeQRCode(q)].join();",
     "text \"200,200,qr text\""},
    {"utils.createQRCode", 1, "",
     "utils.createQRCode('qr file', 200, dir + '/qr.png'); return utils.decodeQRCode(dir + "
     "'/qr.png');",
     "text \"qr file\""},
    {"utils.decodeAes", 0, "", "return utils.decodeAes(utils.encodeAes('secret', 'key'), 'key');",
     "text \"secret\""},
    {"utils.decodeBase64", 0, "", "return utils.decodeBase64('5Lit');", "text \"中\""},
    {"utils.decodeDes", 0, "", "return utils.decodeDes(utils.encodeDes('secret', 'key'), 'key');",
     "text \"secret\""},
    {"utils.decodeQRCode", 0, "handle",
     "return utils.decodeQRCode(utils.createQRCode('by handle', 200));", "text \"by handle\""},
    {"utils.decodeQRCode", 1, "file", "return utils.decodeQRCode(dir + '/none.png');", "text \"\""},
    {"utils.decodeRc4", 0, "", "return utils.decodeRc4(utils.encodeRc4('secret', 'key'), 'key');",
     "text \"secret\""},
    {"utils.encodeAes", 0, "", "return utils.encodeAes('secret', 'key') != 'secret';",
     "boolean true"},
    {"utils.encodeBase64", 0, "", "return utils.encodeBase64('中');", "text \"5Lit\""},
    {"utils.encodeDes", 0, "", "return utils.encodeDes('secret', 'key') != 'secret';",
     "boolean true"},
    {"utils.encodeRc4", 0, "", "return utils.encodeRc4('secret', 'key') != 'secret';",
     "boolean true"},
    {"utils.md5", 0, "of a file, not of a text",
     "return [utils.md5(dir + '/abc.txt'), utils.md5('abc')];",
     "array [\"900150983cd24fb0d6963f7d28e17f72\",\"\"]"},
    {"utils.randomInt", 0, "", "return utils.randomInt(3, 3);", "number 3"},
    {"utils.zipFile", 0, "", "return utils.zipFile(dir + '/lines.txt', dir + '/one.zip');",
     "number 1"},
    {"utils.zipDir", 0, "", "return utils.zipDir(dir + '/listed', dir + '/dir.zip', 'pw');",
     "number 1"},
    {"utils.unZip", 0, "the first entry into a file",
     "return [utils.unZip(dir + '/one.zip', dir + '/unzipped.txt'), file.read(dir + "
     "'/unzipped.txt')];",
     "array [1,\"one\\ntwo\\nthree\\n\"]"},
    {"utils.unZip", 0, "1 also for a missing archive",
     "return utils.unZip(dir + '/none.zip', dir + '/out');", "number 1"},
    {"utils.unZipDir", 0, "every entry into a folder",
     "return [utils.unZipDir(dir + '/dir.zip', dir + '/out2', 'pw'), file.listDir(dir + "
     "'/out2').join()];",
     "array [1,\"A.txt,b.txt\"]"},
    {"utils.hexToByte", 0, "", "return utils.hexToByte('414243');", "text \"ABC\""},
    {"utils.byteToHex", 0, "", "return utils.byteToHex([65, 66, 255], 3).toLowerCase();",
     "text \"4142ff\""},
    {"utils.versionInfo", 0, "", "return utils.versionInfo();", "~text \".+\""},
    // the later groups: clipboard and screens, keys, matches and waits, text on the
    // screen, programs, web requests, windows (no window manager on the test's display)
    {".setClip", 0, "", "return [setClip('clip 1'), getClip()];", "array [true,\"clip 1\"]"},
    {".screens", 0, "", "var s = screens(); return [s.length > 0, s[0].width > 0];",
     "array [true,true]"},
    {"cs.typeText", 0, "", "return cs.typeText('Hi 你好');", "~boolean (true|false)"},
    {"cs.hotkey", 0, "", "return [cs.hotkey('ctrl+shift+s'), cs.hotkey('ctrl+nokey')];",
     "array [true,false]"},
    {"cs.wheel", 0, "", "return cs.wheel(2);", "undefined"},
    {"cs.wheel", 1, "", "return cs.wheel(-1, 30, 30);", "undefined"},
    // black: one colour on that colour, compared by colour (score 1)
    {"imagev.find", 0, "a picture of one colour",
     "var m = imagev.find(black, {rect: area}); return [m.x, m.y, m.width, m.height, m.score];",
     "array [1503,903,6,6,1]"},
    {"imagev.findAll", 0, "",
     "return imagev.findAll(black, {rect: area, max: 3}).map(function (m) { return m.score; });",
     "array [1,1,1]"},
    {"imagev.exists", 0, "", "return imagev.exists(black, area);", "boolean true"},
    {"imagev.waitFor", 0, "there at once",
     "var m = imagev.waitFor(black, 1000, area); return [m.x, m.y, m.score];",
     "array [1503,903,1]"},
    {"imagev.waitVanish", 0, "false while it stays", "return imagev.waitVanish(black, 200, area);",
     "boolean false"},
    {"imagev.find", 0, "a picture that is not on the screen",
     "return imagev.find(textUrl, {rect: area, threshold: 0.8});", "undefined"},
    {"imagev.findAll", 0, "", "return imagev.findAll(textUrl, {rect: area, max: 3});", "array []"},
    {"imagev.exists", 0, "", "return imagev.exists(textUrl, area);", "boolean false"},
    {"imagev.waitFor", 0, "the deadline", "return imagev.waitFor(textUrl, 200, area);",
     "undefined"},
    {"imagev.waitVanish", 0, "true at once when it is not there",
     "return imagev.waitVanish(textUrl, 200, area);", "boolean true"},
    {"imagev.clickText", 0, "", "return imagev.clickText('NOSUCHTEXT', area);", "boolean false"},
    {"ocr.words", 0, "",
     "return ocr.words(textUrl).map(function (w) { return w.text; }).join(' ');",
     "~text \".*HELLO.*\""},
    {"ocr.words", 1, "", "return ocr.words(image.read(T)).length > 0;", "boolean true"},
    {"ocr.screenWords", 0, "", "return ocr.screenWords(area) instanceof Array;", "boolean true"},
    {"ocr.findText", 0, "", "return ocr.findText('NOSUCHTEXT', area);", "undefined"},
    {"ocr.waitText", 0, "", "return ocr.waitText('NOSUCHTEXT', 200, area);", "undefined"},
    {"app.run", 0, "",
     "var r = app.run('sh', ['-c', 'echo hi; exit 3']); return [r.code, r.stdout, r.timedOut];",
     "array [3,\"hi\\n\",false]"},
    {"app.isRunning", 0, "", "return app.isRunning('no-such-program-here');", "boolean false"},
    {"app.kill", 0, "", "return app.kill(0);", "boolean false"},
    {"http.get", 0, "a refused connection",
     "var r = http.get('http://127.0.0.1:9/'); return [r.status, typeof r.error];",
     "array [0,\"string\"]"},
    {"http.post", 0, "a refused connection",
     "var r = http.post('http://127.0.0.1:9/', 'x'); return [r.status, typeof r.error];",
     "array [0,\"string\"]"},
    {"windows.list", 0, "", "return windows.list();", "array []"},
    {"windows.find", 0, "", "return windows.find('Lumora');", "undefined"},
    {"windows.waitFor", 0, "", "return windows.waitFor(/no such/, 100);", "undefined"},
    {"windows.active", 0, "", "return windows.active();", "undefined"},
    {"windows.activate", 0, "", "return windows.activate(1);", "boolean false"},
    {"windows.move", 0, "", "return windows.move(1, 10, 10);", "boolean false"},
    {"windows.resize", 0, "", "return windows.resize(1, 100, 100);", "boolean false"},
    {"windows.minimize", 0, "", "return windows.minimize(1);", "boolean false"},
    {"windows.maximize", 0, "", "return windows.maximize(1);", "boolean false"},
    {"windows.close", 0, "", "return windows.close(1);", "boolean false"},
    // log
    {"log.info", 0, "", "return log.info('a line');", "undefined"},
};

QString keyOf(const ApiMethod& method)
{
    return QString::fromUtf8(method.object) + '.' + QString::fromUtf8(method.name);
}

QString labelOf(const Example& example, int index)
{
    return QStringLiteral("%1#%2 %3 (%4)")
        .arg(QString::fromUtf8(example.method))
        .arg(example.form)
        .arg(QString::fromUtf8(example.what))
        .arg(index);
}

TEST(ApiExamples, EveryFormOfTheReferenceHasAnExampleAndNoOtherIsListed)
{
    std::map<QString, int> forms;
    for (const ApiMethod& method : apiMethods())
        forms[keyOf(method)] = int(method.forms.size());
    QSet<QString> covered;
    for (const Example& example : kExamples) {
        const auto found = forms.find(QString::fromUtf8(example.method));
        ASSERT_NE(found, forms.end()) << "not in the reference: " << example.method;
        EXPECT_LT(example.form, found->second) << example.method;
        covered << QStringLiteral("%1#%2").arg(QString::fromUtf8(example.method)).arg(example.form);
    }
    for (const auto& [key, count] : forms)
        for (int form = 0; form < count; ++form)
            EXPECT_TRUE(covered.contains(QStringLiteral("%1#%2").arg(key).arg(form)))
                << "no example runs " << key.toStdString() << " form " << form;
}

class ApiExamplesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage a(40, 30, QImage::Format_ARGB32);
        a.fill(QColor(255, 0, 0));
        QPainter(&a).fillRect(10, 8, 5, 5, QColor(0, 0, 255));
        ASSERT_TRUE(a.save(folder_.file("a.png")));
        QImage b(40, 30, QImage::Format_ARGB32);
        b.fill(QColor(0, 255, 0));
        ASSERT_TRUE(b.save(folder_.file("b.png")));
        QImage black(6, 6, QImage::Format_RGB32);
        black.fill(Qt::black);
        ASSERT_TRUE(black.save(folder_.file("black.png")));
        blackUrl_ = pictureDataUrl(black);
        QImage text(260, 70, QImage::Format_RGB32);
        text.fill(Qt::white);
        {
            QPainter painter(&text);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(36);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("HELLO 42"));
        }
        ASSERT_TRUE(text.save(folder_.file("text.png")));
        textUrl_ = pictureDataUrl(text);
        folder_.write("lines.txt", "one\ntwo\nthree\n");
        folder_.write("abc.txt", "abc");
        folder_.write("zero.txt", QByteArray("ab\0cd", 5));
        folder_.write("gbk.txt", "\xD6\xD0\xCE\xC4");
        folder_.write("raw.bin", QByteArray("A\r\n\xFF", 4));
        folder_.write("mod.js", "exports.v = 7;");
        folder_.write("listed/b.txt", "b");
        folder_.write("listed/A.txt", "a");
        QDir(folder_.path()).mkpath("listed/c");
        QDir(folder_.path()).mkpath("empty");
    }

    QByteArray prelude() const
    {
        return QByteArray(kCheckPrelude) + "var dir = '" + folder_.path().toUtf8()
            + "';\nvar A = dir + '/a.png', B = dir + '/b.png', T = dir + '/text.png';\n"
              "var black = '" + blackUrl_.toLatin1() + "';\nvar textUrl = '" + textUrl_.toLatin1()
            + "';\nvar plain = black.substring(black.indexOf(',') + 1);\n"
              "var area = image.rect(1500, 900, 40, 40);\n"
              "var img = image.read(A), imgBig = image.read(A);\n"
              "var imgSmall = image.copy(image.clip(image.read(A), 8, 6, 9, 9));\n";
    }

    // The run, with msg's boxes answered and input recorded instead of injected.
    ChildResult run(const QByteArray& script)
    {
        QProcessEnvironment environment = withRecordingOpener(folder_, folder_.file("opened.txt"));
        environment.insert("TAVIX_INPUT_BACKEND", "recording");
        demos_test::MessageBoxCloser closer;
        return folder_.runScript(script, environment, 120000, [&] { closer.poke(); });
    }

    ScriptFolder folder_;
    QString blackUrl_;
    QString textUrl_;
};

TEST_F(ApiExamplesRun, EachFormGivesTheResultTheReferenceDescribes)
{
    QByteArray script = prelude();
    for (int i = 0; i < int(std::size(kExamples)); ++i)
        script += QStringLiteral("check(%1, function () { %2 });\n")
                      .arg(QStringLiteral("\"%1\"").arg(labelOf(kExamples[i], i)),
                           QString::fromUtf8(kExamples[i].body))
                      .toUtf8();
    const ChildResult result = run(script);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QMap<QString, QString> results = checkedResults(result.out);
    for (int i = 0; i < int(std::size(kExamples)); ++i) {
        const Example& example = kExamples[i];
        const QString label = labelOf(example, i);
        const QString expected = QString::fromUtf8(example.expected);
        const QString got = results.value(label, QStringLiteral("(no result)"));
        if (expected.startsWith('~')) {
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(expected.mid(1)))
                            .match(got)
                            .hasMatch())
                << label.toStdString() << ": " << got.toStdString();
        } else {
            EXPECT_EQ(got, expected) << label.toStdString();
        }
    }
}

// The imagev methods act on the centre of the match, cs on the point given.
TEST_F(ApiExamplesRun, ImagevActsOnTheCentreOfTheMatch)
{
    const QString log = folder_.file("input.log");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAVIX_INPUT_BACKEND", "recording");
    environment.insert("TAVIX_INPUT_LOG", log);
    const ChildResult result = folder_.runScript(
        prelude() + "imagev.mouseLeftClick(black, area);\nimagev.mouseRightClickRect(black, image.rect(1600, 950, 30, 30));\n"
                    "cs.mouseLeftClick(30, 40);\n",
        environment, 60000);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList moves =
        QString::fromUtf8(file.readAll()).split('\n').filter(QRegularExpression("^SetCursorPos"));
    EXPECT_EQ(
        moves,
        (QStringList{"SetCursorPos(1503,903)", "SetCursorPos(1603,953)", "SetCursorPos(30,40)"}));
}

// The catalogue's first group runs as inserted, a picture in place of the camera.
TEST_F(ApiExamplesRun, ReadyToRunExamplesRunAsTheyStand)
{
    QByteArray script = prelude();
    const std::vector<const char*>& examples = commonExamples();
    for (std::size_t i = 0; i < examples.size(); ++i) {
        QString statement = QString::fromUtf8(examples[i]);
        statement.replace(kCameraSymbol, blackUrl_);
        script += QStringLiteral("check('example %1', function () { return %2; });\n")
                      .arg(i)
                      .arg(statement)
                      .toUtf8();
    }
    const ChildResult result = run(script);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QMap<QString, QString> results = checkedResults(result.out);
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const QString got =
            results.value(QStringLiteral("example %1").arg(i), QStringLiteral("(no result)"));
        EXPECT_FALSE(got.startsWith("threw") || got == "(no result)")
            << examples[i] << ": " << got.toStdString();
    }
}

}  // namespace
}  // namespace vantor::test

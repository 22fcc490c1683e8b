// Writes the seed corpus of every fuzz target: a few small, valid inputs of
// each format (and a few near misses) made here from scratch, in the layout
// each target reads (see fuzz_support.h: small fields first, then the rest).
// Usage: tavix_fuzz_seeds <folder>; writes <folder>/<target>/<seed>.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCodec>
#include <cstdio>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "services/qr/qr_symbol.h"

namespace {

QString folder;

QByteArray operator"" _b(const char* text, std::size_t size)
{
    return QByteArray(text, int(size));
}

void seed(const char* target, const char* name, const QByteArray& bytes)
{
    const QString dir = folder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray block(const QByteArray& bytes)
{
    return QByteArray(1, char(bytes.size())) + bytes;
}

// A small picture with some structure: colour bands and a diagonal.
QImage sample()
{
    QImage picture(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x == y ? 0xff000000u : qRgba(40 * x, 50 * y, 200, 255 - 20 * x));
    }
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray qrPicture(const QByteArray& text, int scale, const char* format)
{
    const auto modules = tavix::qr::encodeQr(text);
    if (!modules)
        return {};
    // A white border around the symbol, as a printed code has.
    const QImage symbol = tavix::qr::drawQr(*modules, scale, nullptr);
    QImage page(symbol.width() + 40, symbol.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(20, 20, symbol);
    return format ? encoded(page, format) : QByteArray();
}

QByteArray qrGrayPixels(const QByteArray& text)
{
    const auto modules = tavix::qr::encodeQr(text);
    const int cell = 3, margin = 4;
    const int side = (modules->side + 2 * margin) * cell;
    QByteArray out;
    out.append(char(side - 1)).append(char(side - 1));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int mx = x / cell - margin, my = y / cell - margin;
            const bool dark = mx >= 0 && my >= 0 && mx < modules->side && my < modules->side
                && modules->at(mx, my);
            out.append(char(dark ? 0 : 255));
        }
    }
    return out;
}

struct Entry {
    QString name;
    QByteArray content;
};

QByteArray zipArchive(const QList<Entry>& entries, const char* password)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.zip"));
    {
        QuaZip zip(path);
        zip.setFileNameCodec("UTF-8");
        if (!zip.open(QuaZip::mdCreate))
            std::exit(1);
        for (const Entry& entry : entries) {
            QuaZipFile file(&zip);
            QuaZipNewInfo info(entry.name);
            if (!file.open(QIODevice::WriteOnly, info, password, 0, Z_DEFLATED,
                           Z_DEFAULT_COMPRESSION))
                std::exit(1);
            file.write(entry.content);
            file.close();
        }
        zip.close();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void byteTexts()
{
    seed("byte_texts", "hex",
         "\x00"
         "12345678ABcde"_b);
    seed("byte_texts", "hex_spaces",
         "\x00"
         "  0a ff\t10  "_b);
    seed("byte_texts", "bytes", "\x01\x0a\xff\x00\x7f"_b);
    seed("byte_texts", "base64_encode", "\x02h\xc3\xa9llo \xe4\xb8\xad"_b);
    seed("byte_texts", "base64_decode",
         "\x03"
         "aGVs bG8=\n5Lit"_b);
}

void cipherTexts()
{
    const QByteArray text = "Tavix robot 2026: click, type, wait.";
    for (int op = 0; op < 6; ++op) {
        for (const QByteArray& key : {QByteArray("k3y"), QByteArray("0123456789abcdef"),
                                      QByteArray("0123456789abcdefghijklmnopqrstuvwxyz")}) {
            const QByteArray name =
                QByteArray("op") + QByteArray::number(op) + "_key" + QByteArray::number(key.size());
            seed("cipher_texts", name, QByteArray(1, char(op)) + block(key) + text);
        }
    }
    // Cipher texts as the engine writes them, to decode.
    seed("cipher_texts", "aes_decode",
         "\x01\x03k3y"
         "q1Y6sHy6L7Bj3pRz0m3k6A=="_b);
    seed("cipher_texts", "des_decode_odd",
         "\x03\x02kk"
         "AAECAwQFBgc"_b);
    seed("cipher_texts", "rc4_decode",
         "\x05\x03key"
         "u6m5Yw=="_b);
}

void pictures()
{
    const QImage picture = sample();
    for (const char* format : {"png", "bmp", "jpg", "ppm", "pgm", "pbm", "xpm", "xbm", "ico"}) {
        const QByteArray bytes = encoded(picture, format);
        if (bytes.isEmpty())
            continue;
        seed("picture_bytes", format, bytes);
        seed("picture_data_url", format,
             QByteArray("data:image/") + format + ";base64," + bytes.toBase64());
    }
    seed("picture_bytes", "png_indexed",
         encoded(picture.convertToFormat(QImage::Format_Indexed8), "png"));
    seed("picture_bytes", "png_gray",
         encoded(picture.convertToFormat(QImage::Format_Grayscale8), "png"));
    // A GIF written by hand: 2 x 2, two colours (Qt has no GIF writer).
    const QByteArray gif =
        "GIF89a\x02\x00\x02\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
        ",\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02\x84\x51\x00;"_b;
    seed("picture_bytes", "gif", gif);
    seed("picture_data_url", "gif", "data:image/gif;base64," + gif.toBase64());
    QByteArray lines = encoded(picture, "png").toBase64();
    for (int at = 64; at < lines.size(); at += 66)
        lines.insert(at, "\r\n");
    seed("picture_data_url", "broken_lines", "data:image/png;base64," + lines);
    seed("picture_data_url", "no_marker", "data:image/png," + encoded(picture, "png").toBase64());
    seed("picture_data_url", "not_a_picture", "data:text/plain;base64,aGVsbG8=");
}

void scriptEncodings()
{
    const QString script = QStringLiteral(
        "// "
        "点击\nimagev.mouseLeftClick(\"data:image/"
        "png;base64,iVBORw0KGgo=\");\r\nlog.info('完成');\n");
    seed("script_encoding", "utf8", script.toUtf8());
    seed("script_encoding", "utf8_bom", "\xef\xbb\xbf"_b + script.toUtf8());
    for (const char* codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"}) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString whole = QChar(QChar::ByteOrderMark) + script;
        seed("script_encoding", codec,
             QTextCodec::codecForName(codec)->fromUnicode(whole.constData(), whole.size(), &state));
    }
    seed("script_encoding", "gb18030", QTextCodec::codecForName("GB18030")->fromUnicode(script));
    seed("script_encoding", "latin1", "caf\xe9 na\xefve\n"_b);
    seed("script_encoding", "utf16_odd",
         "\xff\xfe"
         "a\x00"
         "b"_b);
}

void editorTexts()
{
    // Mode 4: a picture file the harness quotes as a data URL.
    seed("editor_script_text", "picture_file", "\x04"_b + encoded(sample(), "png"));
    seed("editor_script_text", "picture_file_jpeg", "\x06"_b + encoded(sample(), "jpg"));
    const QByteArray png = encoded(sample(), "png").toBase64();
    const QByteArray line = "imagev.mouseLeftClick(\"data:image/png;base64," + png + "\");";
    seed("editor_script_text", "two_pictures",
         "\x00"_b + line + "\n" + line + " x(\"data:image/png;base64," + png + "\")\n");
    seed("editor_script_text", "remembered",
         "\x02"_b + line + "\n\"data:image/png;base64,AAAA\"\n");
    seed("editor_script_text", "unclosed",
         "\x00"
         "a(\"data:image/png;base64,iVBOR\n"_b);
    seed("editor_script_text", "adjacent",
         "\x00\"data:image/png;base64,"_b + png + "\"data:image/png;base64," + png + "\"");
    seed("editor_script_text", "contexts",
         "\x08"
         "a(\"x\\\"y\", 'z', `t`) /* c */ // d \"\n"_b);
    seed("editor_script_text", "contexts_in_comment", "\x18still */ b('\\'') /*"_b);
    seed("editor_script_text", "line_ends",
         "\x01"
         "a\r\nb\nc\rd\xe2\x80\xa9"
         "e\xef\xb7\x90\r"_b);
}

void recordings()
{
    seed("recording_script", "example",
         "\x01[{\"time\":1000,\"name\":\"mousemove\",\"x\":10,\"y\":20},"
         "{\"time\":1250,\"name\":\"lmousedown\",\"x\":10,\"y\":20},"
         "{\"time\":1251,\"name\":\"lmouseup\",\"x\":10,\"y\":20,\"timeStr\":\"12:00\"},"
         "{\"time\":1300,\"name\":\"mousewheel\",\"x\":1,\"y\":2},"
         "{\"time\":1400,\"name\":\"keydown\",\"keycode\":65},"
         "{\"time\":3400.7,\"name\":\"keyup\",\"keycode\":65}]"_b);
    seed(
        "recording_script", "odd_values",
        "\x01[{\"time\":-5,\"name\":\"rmousedown\",\"x\":1e300,\"y\":-2.5},"
        "{\"time\":\"soon\",\"name\":\"mouseup\"},7,[],{\"name\":\"keyup\",\"keycode\":4294967296}]"_b);
    // Built records: count, then per record a name choice and five numbers.
    QByteArray built("\x00\x03", 2);
    for (int i = 0; i < 3; ++i)
        built += QByteArray(1, char(i)) + "\x05\x08"
            + QByteArray("\x00\x00\x00\x00\x00\x40\x8f\x40", 8) + "\x05\x01\x05" + "\x05\x01\x09"
            + QByteArray(1, '\0');
    seed("recording_script", "built", built);
}

void archives()
{
    const QList<Entry> tree = {{"a.txt", "first entry\n"},
                               {"sub/b.txt", QByteArray(300, 'b')},
                               {"sub/deeper/", {}},
                               {"名字.txt", "utf-8 name"}};
    seed("zip_unpack", "plain", "\x00"_b + zipArchive(tree, nullptr));
    seed("zip_unpack", "enciphered", "\x01"_b + zipArchive(tree, "secret"));
    seed("zip_unpack", "wrong_password", "\x03"_b + zipArchive(tree.mid(0, 1), "secret"));
    seed(
        "zip_unpack", "escaping",
        "\x00"_b
            + zipArchive({{"../up.txt", "x"}, {"/abs.txt", "y"}, {"C:x.txt", "z"}, {"ok.txt", "w"}},
                         nullptr));
    seed("zip_unpack", "empty_entry", "\x00"_b + zipArchive({{"empty", {}}}, nullptr));
}

void qrCodes()
{
    seed("qr_decode", "png", "\x00"_b + qrPicture("https://example.com/tavix?q=1", 150, "png"));
    seed("qr_decode", "bmp_text", "\x00"_b + qrPicture("二维码 text", 120, "bmp"));
    seed("qr_decode", "gray", "\x01"_b + qrGrayPixels("TAVIX-42"));
}

void moduleNames()
{
    const char* names[] = {
        "\xff"
        "a.js",
        "\x01lib/b.js",
        "\x03sub/c.js",
        "\x01../a.js",
        "\x21"
        "d",
        "\x01dir.js",
        "\x01/etc/hostname",
        "\x10"
        "a.js",
        "\x01lib/../../other/a.js",
        "\x01./lib/./sub/../b.js",
        "\x01"};
    int i = 0;
    for (const char* name : names)
        seed("module_name", qPrintable(QStringLiteral("name%1").arg(i++)), QByteArray(name));
}

void typing()
{
    int i = 0;
    for (const char* text :
         {"ctrl+shift+s", "Alt + F4", "win+r", "ctrl+ctrl", "f24+pagedown", "CONTROL+Escape+del",
          "ctrl++", " + a", "f25", "ctrl+shift+alt+super+z"})
        seed("key_combination", qPrintable(QStringLiteral("combination%1").arg(i++)),
             QByteArray(text));
    // Typed text: which keysyms the map has, the number of spare keys, the text.
    seed("typed_text", "ascii", "\x80\x02Hello, world!\n"_b);
    seed("typed_text", "mixed",
         "\x40\x01Gr\xc3\xbc\xc3\x9f"
         "e \xe4\xbd\xa0\xe5\xa5\xbd\t\xf0\x9f\x98\x80\r\n"_b);
    seed("typed_text", "no_spare_keys", "\x10\x00\xe4\xbd\xa0\xe5\xa5\xbd abc\r"_b);
    seed("typed_text", "controls", "\xff\x03a\x01\x7f\x1b\r\rb"_b);
    seed("typed_text", "malformed", "\x80\x02\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"_b);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    byteTexts();
    cipherTexts();
    pictures();
    scriptEncodings();
    editorTexts();
    recordings();
    archives();
    qrCodes();
    moduleNames();
    typing();
    return 0;
}

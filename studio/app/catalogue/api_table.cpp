#include "api_table.h"

namespace vantor {

namespace {

ApiParam req(const char* name, const char* type)
{
    return {name, type, nullptr};
}
ApiParam opt(const char* name, const char* type, const char* defaultValue)
{
    return {name, type, defaultValue};
}

const char* const kNothing = "undefined";
const char* const kBool = "boolean";
const char* const kNumber = "number";
const char* const kText = "text";
const char* const kHandle = "image handle";
const char* const kPoint = "point {x, y}, or undefined";

// Groups of the functions added after the first eleven groups.
const char* const kKeysGroup = "cs键盘文字与滚轮类";
const char* const kDesktopGroup = "baseclass剪贴板与多屏幕全局";
const char* const kMatchGroup = "imagev匹配与等待类";
const char* const kMatch = "match {x, y, width, height, score}, or undefined";

// The null rectangle: the whole image or the whole screen.
const char* const kNoRect = "null";

// The tables read best one entry a line; the formatter would break them up.
// clang-format off
std::vector<ApiObject> makeObjects()
{
    return {
        {"app", "app类", "Starts programs and opens web addresses with the desktop's default handler."},
        {"", "baseclass基础函数全局",
         "Global functions: clipboard, pixel colour, message box, screenshot file, sleep, toast; "
         "and `require` for modules."},
        {"cs", "cs控件类",
         "Mouse and keyboard input. Coordinates are desktop pixels from the primary screen's top "
         "left; key codes are Windows virtual-key codes (65 = A, 13 = Return, 91 = the Windows/Super key)."},
        {"device", "device设备类", "Screen size, power, brightness, volume and system names."},
        {"file", "file文件类", "Files and folders. Texts are written and read in the encoding named (UTF-8 by default)."},
        {"image", "image图片类",
         "Pictures held in image handles: read, transform, search and save them. Operations that "
         "leave their result in the engine return the engine's shared handle, which the next image "
         "operation overwrites: keep a result with `image.copy`."},
        {"imagev", "imagev图片可视化操控类",
         "Finds a template picture (a data URL, usually a screenshot pasted into the script) on the "
         "live screen and clicks or presses on its centre. An optional rectangle made by "
         "`image.rect(x, y, width, height)` limits the search to that area of the screen."},
        {"ocr", "ocr图像识别类",
         "Text recognition: `imgText` and `imgTextPath` through the external OCR program; `words`, "
         "`screenWords`, `findText` and `waitText` with the places of the text, through the Tesseract "
         "library (its models loaded once)."},
        {"sqlite", "sqlite数据库操作类", "One SQLite database: the one named by the last `creat` call."},
        {"utils", "utils工具类",
         "Digests, ciphers, Base64 and hex, random numbers, QR codes and zip archives."},
        {"http", "http网络请求类",
         "Web requests (http and https, with the system's certificates). Each answers an object "
         "{status, headers, body}; a request that gets no answer (refused, not found, time-out) has status 0 "
         "and an `error` text. Nothing throws. Header names are in lower case. Redirects are followed "
         "(at most 20, never from https to http), as browsers do: the answer is the last response's."},
        {"windows", "windows窗口操作类",
         "The desktop's windows, through the window manager: each is an object {id, title, className, pid, "
         "x, y, width, height, active, minimized}, its place and size those of its inside (without the frame). "
         "Without a window manager that lists its windows (EWMH on X11) the calls fail and the log says so. "
         "On a wlroots compositor the windows come from its window list (className is the application id); "
         "places, processes, moves and resizes need sway (floating windows only), which neither minimises nor "
         "maximises. GNOME lists no windows to a program."},
        {"log", nullptr, "Messages to the studio's log panel, or to standard output under `vantor-run`."},
    };
}

std::vector<ApiMethod> makeMethods()
{
    const ApiParam path = req("path", "text");
    const ApiParam x = req("x", "number");
    const ApiParam y = req("y", "number");
    const ApiParam img = req("img", "image");
    const ApiParam imgdata = req("imgdata", "text (data URL)");
    const ApiParam area = opt("rect", "rect", kNoRect);
    const ApiParam picture = req("picture", "text (data URL)");
    const ApiParam options = opt("options", "object", "{}");
    const ApiParam encoding = opt("encoding", "text", "\"UTF-8\"");
    const ApiParam src = req("src", "text");
    const ApiParam key = req("key", "text");
    const ApiParam password = opt("password", "text", "none");
    const ApiParam format = opt("format", "text", "\"PNG\"");
    const ApiParam quality = opt("quality", "number", "-1");
    const ApiParam code = req("code", "number");

    const char* const imagevResult = "boolean: whether the template was found and acted on";

    return {
        // app
        {"app", "launchApp", "app.launchApp(appName)", {{{req("appName", "text")}, kBool}},
         "Starts the program at the path when it is an executable program; opens any other file or folder with "
         "the desktop's default handler. What it starts runs on its own: it outlives the script and keeps none "
         "of the script's standard input, output or error. False, with a log line, when the path does not "
         "exist or the handler reports a failure."},
        {"app", "openUrl", "app.openUrl(url)", {{{req("url", "text")}, kBool}},
         "Opens an http, https, file or mailto address with the desktop's default handler (browser, mail "
         "program). False, with a log line, for any other address (\"javascript:...\", a bare "
         "\"www.example.com\": write \"https://\" before it), or when the handler reports a failure. "
         "Returns within about two seconds even when the handler stays busy opening the address."},
        {"app", "run", "app.run(program, [args], [options])",
         {{{req("program", "text"), opt("args", "array of texts", "[]"),
            opt("options", "object {timeoutMs, cwd, input, env}", "{}")},
           "object {code, stdout, stderr, timedOut}"}},
         "Runs a program (a path, or a name found in PATH) without a shell, each argument passed as it is, "
         "and waits for it. options.timeoutMs (default 60000) kills it and what it started when it runs "
         "longer (timedOut is then true); cwd is its working folder, input the text on its standard input, "
         "env variables added to its environment. stdout and stderr are its output as UTF-8 text; code is "
         "its exit status, -1 when it could not start (stderr says why), was killed or ended by a signal. "
         "Stopping the script kills the program, and what it left running in the background (its process "
         "group); a script that runs to its end leaves that running."},
        {"app", "isRunning", "app.isRunning(name)", {{{req("name", "text")}, kBool}},
         "Whether a process of this desktop runs the program of that file name (\"gedit\", \"notepad.exe\")."},
        {"app", "kill", "app.kill(pid)", {{{req("pid", "number")}, kBool}},
         "Ends the process with that identifier at once; false when there is none or it may not be ended."},

        // global functions
        {"", "getClip", "getClip()", {{{}, kText}}, "The clipboard's text."},
        {"", "getColor", "getColor(x, y)", {{{x, y}, "text \"#rrggbb\""}},
         "The colour of the screen pixel at (x, y)."},
        {"", "msg", "msg(message)", {{{req("message", "text")}, "the number 1"}},
         "Shows a message box and waits until it is closed."},
        {"", "screenshots", "screenshots(path)", {{{path}, kBool}},
         "Saves a grab of the whole primary screen as a picture file (format from the file's extension)."},
        {"", "sleep", "sleep(n)", {{{req("n", "number")}, "the number 1"}}, "Waits n milliseconds."},
        {"", "toast", "toast(message)", {{{req("message", "text")}, "the number 1"}},
         "Shows a message that closes itself; returns at once."},
        {"", "setClip", "setClip(text)", {{{req("text", "text")}, kBool}},
         "Puts the text on the clipboard (`getClip()` reads it back). On X11 the script's process holds it: it "
         "lasts while the studio or `vantor-run` runs, or until a clipboard manager takes it.", kDesktopGroup},
        {"", "screens", "screens()", {{{}, "array of {index, x, y, width, height, scale, primary}"}},
         "The monitors, in desktop pixels from the primary screen's top left (a monitor left of or above it "
         "has negative coordinates); the one with primary true is the primary screen. The functions of the "
         "groups added last (find, waits, typing, wheel) work across all of them.", kDesktopGroup},
        {"", "require", nullptr, {{{req("name", "text")}, "the module's exports, or undefined"}},
         "Loads a module file (once per process) from the calling script's folder, then from the "
         "folders in `require.paths`; the module publishes its API through `exports`. Loaded "
         "modules are cached in `$MODULES` under their absolute path."},

        // cs
        {"cs", "home", "cs.home()", {{{}, kNothing}}, "Shows the desktop (minimises the windows, as Super+D does)."},
        {"cs", "mouseLeftClick", "cs.mouseLeftClick(x, y)", {{{x, y}, kNothing}}, "Moves the mouse to (x, y) and clicks the left button."},
        {"cs", "mouseLeftDoubleClick", "cs.mouseLeftDoubleClick(x, y)", {{{x, y}, kNothing}}, "Double-clicks the left button at (x, y)."},
        {"cs", "mouseLeftDown", "cs.mouseLeftDown(x, y)", {{{x, y}, kNothing}}, "Presses the left button at (x, y) and keeps it down."},
        {"cs", "mouseLeftUp", "cs.mouseLeftUp(x, y)", {{{x, y}, kNothing}}, "Releases the left button at (x, y)."},
        {"cs", "mouseRightClick", "cs.mouseRightClick(x, y)", {{{x, y}, kNothing}}, "Clicks the right button at (x, y)."},
        {"cs", "mouseRightDoubleClick", "cs.mouseRightDoubleClick(x, y)", {{{x, y}, kNothing}}, "Double-clicks the right button at (x, y)."},
        {"cs", "mouseRightDown", "cs.mouseRightDown(x, y)", {{{x, y}, kNothing}}, "Presses the right button at (x, y)."},
        {"cs", "mouseRightUp", "cs.mouseRightUp(x, y)", {{{x, y}, kNothing}}, "Releases the right button at (x, y)."},
        {"cs", "mouseMiddleClick", "cs.mouseMiddleClick(x, y)", {{{x, y}, kNothing}}, "Clicks the middle button at (x, y)."},
        {"cs", "mouseMiddleDoubleClick", "cs.mouseMiddleDoubleClick(x, y)", {{{x, y}, kNothing}}, "Double-clicks the middle button at (x, y)."},
        {"cs", "mouseMiddleDown", "cs.mouseMiddleDown(x, y)", {{{x, y}, kNothing}}, "Presses the middle button at (x, y)."},
        {"cs", "mouseMiddleUp", "cs.mouseMiddleUp(x, y)", {{{x, y}, kNothing}}, "Releases the middle button at (x, y)."},
        {"cs", "mouseMove", "cs.mouseMove(x, y)", {{{x, y}, kNothing}}, "Moves the mouse to (x, y)."},
        {"cs", "mouseDrag", "cs.mouseDrag(x, y)", {{{x, y, req("x1", "number"), req("y1", "number")}, kNothing}},
         "Drags with the left button from (x, y) to (x1, y1). All four coordinates are required."},
        {"cs", "keyDown", "cs.keyDown(n)", {{{code}, kNothing}}, "Presses the key with the virtual-key code and keeps it down."},
        {"cs", "keyPress", "cs.keyPress(n)", {{{code}, kNothing}}, "Presses and releases the key with the virtual-key code."},
        {"cs", "keyUp", "cs.keyUp(n)", {{{code}, kNothing}}, "Releases the key with the virtual-key code."},
        {"cs", "typeText", "cs.typeText(text,[delayMs])", {{{req("text", "text"), opt("delayMs", "number", "0")}, kBool}},
         "Types the text into the focused window, whatever the keyboard layout, without touching the clipboard: "
         "any Unicode text (accented letters, Chinese, emoji); line ends as Return, tabs as Tab. Modifier keys "
         "held meanwhile do not change it and stay held. delayMs pauses after each character. Stopping the run "
         "stops the typing between two characters: what was typed is the start of the text, and the keyboard "
         "is left as it was. False when characters could not be typed. On a GNOME Wayland desktop, "
         "whose compositor types only the keys of the keyboard layout, text with a character the "
         "layout lacks is pasted whole with Ctrl+V through the clipboard instead, and the "
         "clipboard's earlier text is put back.", kKeysGroup},
        {"cs", "hotkey", "cs.hotkey(\"ctrl+shift+s\")", {{{req("keys", "text")}, kBool}},
         "Presses a key combination in order and releases it in reverse order. Names, case-insensitive, joined "
         "by \"+\": ctrl, shift, alt, super (or win), letters, digits, f1–f24, enter, esc, tab, space, backspace, "
         "delete, home, end, pageup, pagedown, left, up, right, down, insert. An unknown name presses nothing "
         "and returns false.", kKeysGroup},
        {"cs", "wheel", "cs.wheel(steps,[x],[y])",
         {{{req("steps", "number")}, kNothing}, {{req("steps", "number"), x, y}, kNothing}},
         "Turns the mouse wheel by steps notches: positive away from the user (scrolls up), negative towards. "
         "At (x, y) after moving there, or where the pointer is.", kKeysGroup},

        // device
        {"device", "baseOS", "device.baseOS()", {{{}, kText}}, "The operating system's name and version."},
        {"device", "board", "device.board()", {{{}, kText}}, "The main board's maker and product."},
        {"device", "BootLoader", "device.BootLoader()", {{{}, kText}}, "The firmware's maker and version."},
        {"device", "getBattery", "device.getBattery()", {{{}, kNumber}}, "The battery charge in percent."},
        {"device", "getBrightness", "device.getBrightness()", {{{}, "text (a decimal number)"}}, "The screen brightness."},
        {"device", "getMusicMaxVolume", "device.getMusicMaxVolume()", {{{}, kNumber}}, "The volume of the default output device."},
        {"device", "height", "device.height()", {{{}, kNumber}}, "The primary screen's height in pixels."},
        {"device", "isCharging", "device.isCharging()", {{{}, kBool}}, "Whether the computer runs on mains power."},
        {"device", "isScreenOn", "device.isScreenOn()", {{{}, kBool}}, "Whether the screen is on."},
        {"device", "setBrightness", "device.setBrightness(num)", {{{req("num", "number")}, kBool}}, "Sets the screen brightness."},
        {"device", "width", "device.width()", {{{}, kNumber}}, "The primary screen's width in pixels."},

        // file
        {"file", "append", "file.append(path,text,[encoding])", {{{path, req("text", "text"), encoding}, kBool}},
         "Appends the text to the file, creating it when missing."},
        {"file", "appendBytes", "file.appendBytes(path,text)", {{{path, req("bytes", "array of numbers")}, kBool}},
         "Appends bytes (an array of numbers 0 to 255; larger numbers keep their low eight bits) to the file. "
         "`file.readRaw` reads them back."},
        {"file", "copy", "file.copy(formPath,toPath)", {{{req("fromPath", "text"), req("toPath", "text")}, kBool}}, "Copies a file."},
        {"file", "create", "file.create(path)", {{{path}, kBool}}, "Creates an empty file."},
        {"file", "remove", "file.remove(path)", {{{path}, kBool}},
         "Deletes a file, or a folder with everything in it: the whole tree, without asking."},
        {"file", "exists", "file.exists(path)", {{{path}, kBool}}, "Whether a file or folder exists at the path."},
        {"file", "getFileLiens", "file.getFileLiens(path)", {{{path}, kNumber}}, "The number of lines of a text file."},
        {"file", "getFileLongDate", "file.getFileLongDate(path)", {{{path}, kText}},
         "The last modification as seconds since 1970-01-01 UTC, in decimal digits."},
        {"file", "getFileSize", "file.getFileSize(path)", {{{path}, kNumber}}, "The size in bytes; -1 when the file cannot be opened."},
        {"file", "getFileStringDate", "file.getFileStringDate(path)", {{{path}, kText}},
         "The last modification in local time, \"yyyy-MM-dd HH:mm:ss\"."},
        {"file", "getName", "file.getName(path)", {{{path}, kText}}, "The file name without its folder."},
        {"file", "isDir", "file.isDir(path)", {{{path}, kBool}},
         "Whether the path is a readable folder given by an absolute path: a relative path gives false "
         "even when the folder exists."},
        {"file", "isEmptyDir", "file.isEmptyDir(path)", {{{path}, kBool}},
         "Whether the path is a folder without entries. A regular file counts as empty (true); "
         "false when nothing exists there."},
        {"file", "isFile", "file.isFile(path)", {{{path}, kBool}}, "Whether the path is a file."},
        {"file", "listDirCount", "file.listDirCount(path)", {{{path}, kNumber}}, "The number of entries of a folder."},
        {"file", "listDir", "file.listDir(path)", {{{path}, "array of texts"}},
         "The names of a folder's entries; empty for a missing or empty folder."},
        {"file", "mkdirs", "file.mkdirs(path)", {{{path}, kBool}}, "Creates a folder and any missing parent folders."},
        {"file", "move", "file.move(fromPath,toPath)", {{{req("fromPath", "text"), req("toPath", "text")}, kBool}}, "Moves a file."},
        {"file", "read", "file.read(path,[encoding])", {{{path, encoding}, kText}},
         "The whole text of a file, up to its first zero byte; \"\" when it cannot be read."},
        {"file", "readBytes", "file.readBytes(path)", {{{path}, "array of numbers 0 to 255"}},
         "The file's text as the bytes of its UTF-8 form, at most as many as the file holds: the file is "
         "decoded as text in the system's code page, CR bytes are dropped and a longer UTF-8 form is cut, so "
         "these are not the file's own bytes (`file.readRaw` gives those); an empty array when it cannot be read."},
        {"file", "readLineByNum", "file.readLineByNum(path,lines)", {{{path, req("line", "number")}, kText}},
         "One line of a text file, counted from 1. A number below 1 or past the last line gives the last line."},
        {"file", "readRaw", "file.readRaw(path)", {{{path}, "array of numbers 0 to 255"}},
         "The file's bytes unchanged, as `file.appendBytes` takes them; an empty array, with a log line, "
         "when it cannot be read or is larger than 16 MiB."},
        {"file", "rename", "file.rename(fromPath,name)", {{{req("fromPath", "text"), req("name", "text")}, kBool}},
         "Gives a file a new name (a name, not a path) in its folder."},
        {"file", "write", "file.write(path,text,[encoding])", {{{path, req("text", "text"), encoding}, kBool}},
         "Replaces the file's contents by the text."},

        // image
        {"image", "blur", "image.blur(img,x,y,type,[point])",
         {{{img, req("x", "number"), req("y", "number"), req("type", "number"), req("point", "number")}, kHandle}},
         "Gaussian blur of one colour channel (type: 0 blue, 1 green, 2 red, 3 alpha) with an x by y kernel "
         "(odd sizes) and sigma `point`, in place: returns `img`. All five arguments are required."},
        {"image", "clip", "image.clip(img,x,y,w,h)",
         {{{img, x, y, req("w", "number"), req("h", "number")}, kHandle}},
         "Cuts the w by h area at (x, y) out of the picture, in place: returns `img`."},
        {"image", "concat", "image.concat(img1,img2,direction)",
         {{{req("img1", "image"), req("img2", "image"), req("direction", "number")}, kHandle},
          {{req("img1Path", "text"), req("img2Path", "text"), req("direction", "number"),
            req("savePath", "text"), format, opt("quality", "number", "100")}, kHandle}},
         "Joins two pictures; direction puts the second one to the left (3), right (5), above (48) or "
         "below (80) of the first. The handle form changes and returns `img1`; the path form reads "
         "both files and saves the result to savePath."},
        {"image", "copy", nullptr, {{{img}, kHandle}},
         "A new handle with its own copy of the picture, which later operations do not overwrite."},
        {"image", "cvtColor", "image.cvtColor(img,code,[dstCn])",
         {{{img, code, opt("dstCn", "number", "0")}, kHandle}},
         "Colour conversion with an OpenCV conversion code, in place: returns `img`."},
        {"image", "detectsColor", "image.detectsColor(img,color,x,y,threshold,algorithm)",
         {{{img, req("color", "text"), x, y, req("threshold", "number"), req("algorithm", "text")},
           "point {x, y} (the tested point), or undefined"}},
         "Whether the pixel at (x, y) matches the colour \"#rrggbb\"; algorithm is one of \"equal\", "
         "\"diff\", \"rgb\", \"rgb+\", \"hs\". A colour text that does not read as \"#rrggbb\" "
         "counts as black (\"#000000\")."},
        {"image", "findColor", "image.findColor(img,color,[threshold],[rect])",
         {{{img, req("color", "text"), opt("threshold", "number", "16"), area}, kPoint}},
         "The first pixel whose colour lies within threshold of the colour \"#rrggbb\". The first "
         "character is taken for the \"#\" whatever it is: a colour written without \"#\" loses its "
         "first digit. The rectangle's corners are (topLeft) and (bottomRight) of `image.rect(x1, y1, x2, y2)`."},
        {"image", "findColorEquals", "image.findColorEquals(img,color,[rect])",
         {{{img, req("color", "text"), area}, kPoint}},
         "The first pixel of exactly the colour \"#rrggbb\" (read as by `image.findColor`: a colour "
         "written without \"#\" loses its first digit)."},
        {"image", "findImage", "image.findImage(img,template,[threshold],[rect],[level])",
         {{{img, req("template", "image"), opt("threshold", "number", "0.9"), area, opt("level", "number", "0")}, kPoint}},
         "Where the template picture appears in the picture: the top-left corner of the match (add half "
         "the template's size for its centre), with a match score of at least threshold."},
        {"image", "fromBase64", "image.fromBase64(data)", {{{req("data", "text")}, kHandle}},
         "A picture from plain Base64 text; the shared handle, or a null handle. A data URL (a picture "
         "pasted into the script) is not plain Base64: give it to `imagev` or `ocr.imgText`, which take "
         "data URLs, or strip its prefix first: `data.substring(data.indexOf(\",\") + 1)`."},
        {"image", "fromBytes", "image.fromBytes(bytes)", {{{req("bytes", "array")}, kHandle}},
         "A picture from the bytes of a picture file; the shared handle, or a null handle."},
        {"image", "gaussianBlur", "image.gaussianBlur(img,x,y,sigmaX,sigmaY,type)",
         {{{img, x, y, opt("sigmaX", "number", "0"), opt("sigmaY", "number", "0"), opt("type", "number", "0")}, kHandle}},
         "Gaussian blur with an x by y kernel; the shared handle."},
        {"image", "grayscale", "image.grayscale(img,[dstCn])", {{{img, opt("dstCn", "number", "100")}, kHandle}},
         "The picture in shades of gray; the shared handle."},
        {"image", "inRange", "image.inRange(img,lowerBound,upperBound)",
         {{{img, req("lowerBound", "number"), req("upperBound", "number")}, kHandle}},
         "Black and white: pixels above Otsu's level become upperBound, the others 0; the shared handle."},
        {"image", "interval", "image.interval(img,color,threshold)",
         {{{img, req("color", "text"), req("threshold", "number")}, kHandle}},
         "A mask: white where the colour lies within threshold of `color`, black elsewhere; the shared handle."},
        {"image", "load", "image.load(url)", {{{req("url", "text")}, kHandle}},
         "A picture downloaded from a web address; the shared handle, or a null handle."},
        {"image", "pixel", "image.pixel(img,x,y)", {{{img, x, y}, "number 0xAARRGGBB"}},
         "The colour of one pixel; 0xFF000000 (opaque black) outside the picture, 0 for a handle without a picture."},
        {"image", "read", "image.read(path)", {{{path}, kHandle}},
         "A new handle with the picture file (its picture is null when the file cannot be read)."},
        {"image", "rect", nullptr,
         {{{x, y, req("width", "number"), req("height", "number")}, "rect {topLeft: {x, y}, bottomRight: {x: width, y: height}}"}},
         "A rectangle for the search methods: an area of width by height at (x, y) to `imagev`, the "
         "corners (x, y) and (width, height) to `image`."},
        {"image", "resize", "image.resize(img,x,y,interpolation)",
         {{{img, req("width", "number"), req("height", "number"), opt("interpolation", "number", "1")}, kHandle}},
         "The picture at a new size; the shared handle."},
        {"image", "rotate", "image.rotate(img,x,y,degree)", {{{img, x, y, req("degree", "number")}, kHandle}},
         "The picture rotated by degree around (x, y), same size; the shared handle."},
        {"image", "save", "image.save(img,path,format,quality)",
         {{{img, path, req("format", "text"), req("quality", "number")}, kBool}},
         "Saves the picture to a file (format \"png\", \"jpg\", ...; quality 0 to 100, -1 for the default)."},
        {"image", "scale", "image.scale(img,x,y,interpolation)",
         {{{img, req("width", "number"), req("height", "number"), opt("interpolation", "number", "1")}, kHandle}},
         "The same as `image.resize`."},
        {"image", "toBase64", "image.toBase64(img,format,quality)", {{{img, format, quality}, "text, or false"}},
         "The picture encoded as a file of the format, in Base64."},
        {"image", "toBytes", "image.toBytes(img,format,quality)", {{{img, format, quality}, "byte array, or 0"}},
         "The picture encoded as a file of the format; element i is byte i (-128 to 127), `length` the byte count."},

        // imagev
        {"imagev", "mouseLeftClick", "imagev.mouseLeftClick(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template on the screen and clicks the left button on its centre."},
        {"imagev", "mouseLeftClickRect", "imagev.mouseLeftClickRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseLeftClick`."},
        {"imagev", "mouseLeftDoubleClick", "imagev.mouseLeftDoubleClick(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and double-clicks the left button on its centre."},
        {"imagev", "mouseLeftDoubleClickRect", "imagev.mouseLeftDoubleClickRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseLeftDoubleClick`."},
        {"imagev", "mouseLeftDown", "imagev.mouseLeftDown(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and presses the left button on its centre."},
        {"imagev", "mouseLeftDownRect", "imagev.mouseLeftDownRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseLeftDown`."},
        {"imagev", "mouseLeftUp", "imagev.mouseLeftUp(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and releases the left button on its centre."},
        {"imagev", "mouseLeftUpRect", "imagev.mouseLeftUpRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseLeftUp`."},
        {"imagev", "mouseRightClick", "imagev.mouseRightClick(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and clicks the right button on its centre."},
        {"imagev", "mouseRightClickRect", "imagev.mouseRightClickRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseRightClick`."},
        {"imagev", "mouseRightDoubleClick", "imagev.mouseRightDoubleClick(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and double-clicks the right button on its centre."},
        {"imagev", "mouseRightDoubleClickRect", "imagev.mouseRightDoubleClickRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseRightDoubleClick`."},
        {"imagev", "mouseRightDown", "imagev.mouseRightDown(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and presses the right button on its centre."},
        {"imagev", "mouseRightDownRect", "imagev.mouseRightDownRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseRightDown`."},
        {"imagev", "mouseRightUp", "imagev.mouseRightUp(\"📷\")", {{{imgdata, area}, imagevResult}},
         "Finds the template and releases the right button on its centre."},
        {"imagev", "mouseRightUpRect", "imagev.mouseRightUpRect(\"📷\",[rect])", {{{imgdata, area}, imagevResult}},
         "The same as `imagev.mouseRightUp`."},
        {"imagev", "findImage", "imagev.findImage(\"📷\")", {{{imgdata, area}, kPoint}},
         "Where the template appears on the screen: its centre."},
        {"imagev", "find", "imagev.find(\"📷\",[options])", {{{picture, options}, kMatch}},
         "The best match of the picture on the screens, or undefined when none reaches the threshold; then "
         "the log says the best score seen and where (\"best 0.83 at 512,300, below 0.90\"). options: "
         "threshold (0–1, default 0.9), rect ({x, y, width, height} or `image.rect(x, y, width, height)`, "
         "desktop pixels), screen (a monitor's index in `screens()`). The picture is matched at its own size. "
         "The score is the normalised correlation of the colours (1: the same picture, up to brightness and "
         "contrast); where the picture or the place on the screen has one colour only, so that there is "
         "nothing to correlate, it says how close the colours are: 1 minus their root mean square difference "
         "over 255 (a black picture scores 1 on black, 0.96 on a grey of 10, 0.5 on a grey of 128).",
         kMatchGroup},
        {"imagev", "findAll", "imagev.findAll(\"📷\",[options])", {{{picture, options}, "array of matches, best first"}},
         "Every match that reaches the threshold, best first, at most options.max (default 100); no two share "
         "more than half of the picture's area, so copies drawn a few pixels over each other are told apart. "
         "Options as `imagev.find`.", kMatchGroup},
        {"imagev", "waitFor", "imagev.waitFor(\"📷\",[timeoutMs],[rect])",
         {{{picture, opt("timeoutMs", "number", "10000"), area}, kMatch}},
         "Waits until the picture appears and returns its match, or undefined at the deadline or when the run "
         "is stopped. The screen is searched again only after it changed, so waiting costs almost nothing. "
         "rect may also be options as for `imagev.find`.", kMatchGroup},
        {"imagev", "waitVanish", "imagev.waitVanish(\"📷\",[timeoutMs],[rect])",
         {{{picture, opt("timeoutMs", "number", "10000"), area}, kBool}},
         "Waits until the picture is gone: true once it is (at once when it is not there), false while it is "
         "still there at the deadline.", kMatchGroup},
        {"imagev", "exists", "imagev.exists(\"📷\",[rect])", {{{picture, area}, kBool}},
         "Whether the picture is on the screens now (threshold 0.9, or options as for `imagev.find`).", kMatchGroup},
        {"imagev", "clickText", "imagev.clickText(text, [rect])",
         {{{req("text", "text"), area}, "boolean: whether the text was found and clicked"}},
         "Finds the text on the screen as `ocr.findText` does and left-clicks the centre of its box: buttons "
         "whose look changes but whose label does not."},

        // ocr
        {"ocr", "imgText", "ocr.imgText(\"📷\")",
         {{{req("picture", "text (data URL or Base64)")}, kText}, {{img}, kText}},
         "The text recognised in the picture; \"\" when nothing is recognised. A path of a device or FIFO "
         "given instead of a picture is refused at once with a log line."},
        {"ocr", "imgTextPath", "ocr.imgTextPath()", {{{path}, kText}},
         "The text recognised in a picture file; \"\" when nothing is recognised. The path is required; "
         "a device or FIFO (/dev/zero) is refused at once with a log line."},
        {"ocr", "words", "ocr.words(\"📷\", [options])",
         {{{req("picture", "text (data URL or Base64)"), opt("options", "object {lang, level, scale}", "{}")},
           "array of {text, x, y, width, height, confidence}, or undefined"},
          {{img, opt("options", "object {lang, level, scale}", "{}")},
           "array of {text, x, y, width, height, confidence}, or undefined"}},
         "The words of the picture with their boxes (in the picture's pixels) in reading order, read by the "
         "Tesseract library. options.lang: the languages (default \"chi_sim+eng\"); level: \"word\" or "
         "\"line\"; scale: how much the picture is enlarged first (1 to 4, default 2). confidence is 0 to 1."},
        {"ocr", "screenWords", "ocr.screenWords([rect], [options])",
         {{{area, opt("options", "object {lang, level, scale}", "{}")},
           "array of {text, x, y, width, height, confidence}, or undefined"}},
         "The words on the screen (or in rect: {x, y, width, height} or `image.rect`) with their boxes in "
         "desktop pixels; options as for `ocr.words`. Lines already read are known again by their "
         "pixels: looking again at a screen that changed little costs little. New lines are read side by side on every processor (at most four)."},
        {"ocr", "findText", "ocr.findText(text, [rect], [options])",
         {{{req("text", "text"), area, opt("options", "object {lang, scale, fuzzy}", "{}")},
           "{text, x, y, width, height, confidence}, or undefined"}},
         "The box of the first place where the text is on the screen; it may span several words of one line, "
         "spaces are not compared. options.fuzzy: true allows a few wrong letters (a fifth of the text), a "
         "number that many."},
        {"ocr", "waitText", "ocr.waitText(text, [timeoutMs], [rect])",
         {{{req("text", "text"), opt("timeoutMs", "number", "10000"), area},
           "{text, x, y, width, height, confidence}, or undefined"}},
         "Waits until the text is on the screen (read again whenever the screen changed); undefined at the "
         "time-out. Stopping the script ends the wait."},

        // sqlite
        {"sqlite", "close", "sqlite.close()", {{{}, kBool}}, "Closes the database."},
        {"sqlite", "creat", "sqlite.creat(path)", {{{path}, kBool}},
         "Opens (creating it when missing) the database file; later calls work on it."},
        {"sqlite", "createTable", "sqlite.createTable(tableName, columns)",
         {{{req("tableName", "text"), req("columns", "array of texts")}, kBool}},
         "Creates a table; each column is a definition such as \"name TEXT\"."},
        {"sqlite", "dropTable", "sqlite.dropTable(tableName)", {{{req("tableName", "text")}, kBool}},
         "Deletes a table; true also when there is no such table."},
        {"sqlite", "execSQL", "sqlite.execSQL(sql)",
         {{{req("sql", "text")}, kBool}, {{req("sql", "text"), req("params", "array or object")}, kBool}},
         "Runs one SQL statement. With params, its values fill the statement's placeholders: an array "
         "fills \"?\" in order, an object fills \":name\" by key. Values are never pasted into the SQL "
         "text. False when the statement fails; the log gives SQLite's message."},
        {"sqlite", "query", "sqlite.query(sql, [params])",
         {{{req("sql", "text"), opt("params", "array or object", "none")},
           "array of row objects keyed by column name, or undefined"}},
         "Runs one statement with bound parameters (as `sqlite.execSQL`) and returns its rows: "
         "integers and reals as numbers, texts as strings, NULL as null, blobs as hexadecimal text. "
         "undefined when the statement fails; the log gives SQLite's message."},

        // utils
        {"utils", "createQRCode", "utils.createQRCode(content,width,[logo])",
         {{{req("text", "text"), req("scale", "number"), opt("logo", "image", "none")}, kHandle},
          {{req("text", "text"), req("scale", "number"), req("saveImagePath", "text"),
            opt("logoImagePath", "text", "\"\"")}, kHandle}},
         "A QR code of the text as a picture of scale by scale pixels (no white margin around the symbol), "
         "with an optional logo in its middle; the path form also saves it as a picture file. Returns the "
         "shared handle."},
        {"utils", "decodeAes", "utils.decodeAes(eData, password)", {{{src, key}, kText}}, "Deciphers AES text made by `utils.encodeAes`."},
        {"utils", "decodeBase64", "utils.decodeBase64(eData)", {{{req("input", "text")}, kText}}, "Decodes Base64 text."},
        {"utils", "decodeDes", "utils.decodeDes(eData, password)", {{{src, key}, kText}}, "Deciphers DES text made by `utils.encodeDes`."},
        {"utils", "decodeQRCode", "utils.decodeQRCode(img)",
         {{{img}, kText}, {{req("imageFile", "text")}, kText}},
         "The text of a QR code (or Code 128 bar code) in a picture handle or a picture file; \"\" when "
         "none is found (a message goes to standard output)."},
        {"utils", "decodeRc4", "utils.decodeRc4(eData, password)", {{{src, key}, kText}}, "Deciphers RC4 text made by `utils.encodeRc4`."},
        {"utils", "encodeAes", "utils.encodeAes(data, password)", {{{src, key}, kText}}, "Enciphers text with AES."},
        {"utils", "encodeBase64", "utils.encodeBase64(data)", {{{req("input", "text")}, kText}}, "The Base64 of the text's UTF-8 bytes."},
        {"utils", "encodeDes", "utils.encodeDes(data, password)", {{{src, key}, kText}}, "Enciphers text with DES."},
        {"utils", "encodeRc4", "utils.encodeRc4(data, password)", {{{src, key}, kText}}, "Enciphers text with RC4."},
        {"utils", "md5", "utils.md5(str)", {{{req("strFileOrString", "text")}, kText}},
         "The MD5 digest of a file's content in 32 lower-case hexadecimal digits. Only of a file: for a "
         "text that names no readable file the result is \"\" (and \"Failed to open file\" on standard "
         "output)."},
        {"utils", "randomInt", "utils.randomInt(min, max)", {{{req("min", "number"), req("max", "number")}, kNumber}},
         "A random whole number from min to max."},
        {"utils", "unZip", "utils.unZip(zipFilePath, dest, [password])",
         {{{req("zipFilePath", "text"), req("dest", "text"), password}, "the number 1"}},
         "Extracts the first entry of a zip archive into the file dest (a file path, not a folder; its "
         "folder must exist). Only the first entry is extracted; the result is 1 whatever happens."},
        {"utils", "unZipDir", "utils.unZipDir(Dir, dest, [password])",
         {{{req("zipFilePath", "text"), req("dest", "text"), password}, "the number 1"}},
         "Extracts every entry of one zip archive (its first argument is the archive, not a folder) into "
         "the folder dest, created when missing; the result is 1 whatever happens."},
        {"utils", "zipDir", "utils.zipDir(dir, dest, [password])",
         {{{req("dir", "text"), req("dest", "text"), password}, "number: 1 on success, 0 on failure"}},
         "Packs a folder into the zip archive dest."},
        {"utils", "zipFile", "utils.zipFile(filePath, dest, [password])",
         {{{req("filePath", "text"), req("dest", "text"), password}, "number: 1 on success, 0 on failure"}},
         "Packs one file into the zip archive dest."},
        {"utils", "hexToByte", nullptr, {{{req("hex", "text")}, kText}}, "The text whose UTF-8 bytes the hexadecimal digits spell."},
        {"utils", "byteToHex", nullptr, {{{req("bytes", "array of numbers, or text"), req("count", "number")}, kText}},
         "The first count bytes in hexadecimal digits."},
        {"utils", "versionInfo", nullptr, {{{}, kText}}, "The versions of the libraries behind `utils`."},

        // http
        {"http", "get", "http.get(url, [options])",
         {{{req("url", "text"), opt("options", "object {headers, timeoutMs, saveTo, json}", "{}")},
           "object {status, headers, body[, error]}"}},
         "Fetches the address. options.headers adds request headers; timeoutMs (default 30000) limits the "
         "whole transfer; saveTo writes a successful answer's body to that file, replacing it only once "
         "complete (body is then \"\"); json parses the answer's body into an object when it is JSON."},
        {"http", "post", "http.post(url, body, [options])",
         {{{req("url", "text"), opt("body", "text, object or array", "none"),
            opt("options", "object {headers, timeoutMs, saveTo, json}", "{}")},
           "object {status, headers, body[, error]}"}},
         "Sends the body: a text as it is, an object or array as JSON (Content-Type application/json). "
         "Options as for `http.get`."},

        // windows
        {"windows", "list", "windows.list()", {{{}, "array of window objects"}},
         "Every window the window manager lists; [] when it cannot be asked."},
        {"windows", "find", "windows.find(titleOrRegExp)",
         {{{req("titleOrRegExp", "text or RegExp")}, "window object, or undefined"}},
         "The first window whose title is the text, else the first whose title contains it; a RegExp "
         "(/计算器|Calculator/i) matches where it is found in the title."},
        {"windows", "waitFor", "windows.waitFor(titleOrRegExp, [timeoutMs])",
         {{{req("titleOrRegExp", "text or RegExp"), opt("timeoutMs", "number", "10000")},
           "window object, or undefined"}},
         "Waits until a window matches (as `windows.find`), looking every 50 ms; undefined at the time-out. "
         "Stopping the script ends the wait."},
        {"windows", "active", "windows.active()", {{{}, "window object, or undefined"}},
         "The window that has the keyboard focus."},
        {"windows", "activate", "windows.activate(id)", {{{req("id", "number")}, kBool}},
         "Brings the window to the front with the keyboard focus (restoring a minimised one)."},
        {"windows", "move", "windows.move(id, x, y)", {{{req("id", "number"), x, y}, kBool}},
         "Places the window's inside at x, y of the desktop."},
        {"windows", "resize", "windows.resize(id, width, height)",
         {{{req("id", "number"), req("width", "number"), req("height", "number")}, kBool}},
         "Gives the window's inside that size."},
        {"windows", "minimize", "windows.minimize(id)", {{{req("id", "number")}, kBool}}, "Minimises the window."},
        {"windows", "maximize", "windows.maximize(id)", {{{req("id", "number")}, kBool}}, "Maximises the window."},
        {"windows", "close", "windows.close(id)", {{{req("id", "number")}, kBool}},
         "Asks the window to close, as its close button does: the program may ask first or refuse. "
         "Does not wait."},

        // log
        {"log", "info", nullptr, {{{req("text", "text")}, kNothing}}, "Writes one line to the log."},
    };
}
// clang-format on

}  // namespace

const std::vector<ApiObject>& apiObjects()
{
    static const std::vector<ApiObject> objects = makeObjects();
    return objects;
}

const std::vector<ApiMethod>& apiMethods()
{
    static const std::vector<ApiMethod> methods = makeMethods();
    return methods;
}

const char* commonExamplesTitle()
{
    return "常用函数（双击下列函数，点击启动按钮）";
}

const std::vector<const char*>& commonExamples()
{
#ifdef Q_OS_WIN
#define VANTOR_EXAMPLE_APP "c:/windows/notepad.exe"
#define VANTOR_EXAMPLE_PICTURE "c:/a.png"
#else
    // A text file every Linux desktop has, which the default handler opens in
    // a text editor; pictures go to the temporary folder.
#define VANTOR_EXAMPLE_APP "/etc/os-release"
#define VANTOR_EXAMPLE_PICTURE "/tmp/a.png"
#endif
    static const std::vector<const char*> examples = {
        "app.launchApp(\"" VANTOR_EXAMPLE_APP "\")",
        "cs.home()",
        "cs.mouseLeftClick(30, 30)",
        "cs.mouseLeftDoubleClick(30, 30)",
        "cs.keyPress(91)",
        "imagev.mouseLeftClick(\"📷\")",
        "imagev.mouseLeftDoubleClick(\"📷\")",
        "imagev.findImage(\"📷\")",
        "ocr.imgText(\"📷\")",
        "image.findColor(img,\"#ff00ff\")",
        "image.findImage(imgBig,imgSmall)",
        "image.read(\"" VANTOR_EXAMPLE_PICTURE "\")",
        "image.save(img,\"" VANTOR_EXAMPLE_PICTURE "\", \"png\", 100)",
        "msg(\"hello\")",
        "sleep(1000)",
        "screenshots(\"" VANTOR_EXAMPLE_PICTURE "\")",
        "toast(\"hello\")",
    };
#undef VANTOR_EXAMPLE_APP
#undef VANTOR_EXAMPLE_PICTURE
    return examples;
}

}  // namespace vantor

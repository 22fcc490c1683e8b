// A robot's usual work, for bench/robots.sh: a message appears on the screen
// of a private display; the robot reads the screen's words, cuts a picture out
// of a screenshot and finds and clicks it on the live screen, searches the
// screenshot for it again and again, and types a line. A few seconds of one
// processor: the container's start-up is then not what is measured.
toast("Tavix 机器人 robot at work");
sleep(800);
var words = ocr.screenWords();
if (!words || !words.some(function (w) { return w.text.indexOf("robot") >= 0; }))
    throw new Error("the message was not read: " + JSON.stringify(words));

var shot = "/tmp/robot-work-screen.png";
if (!screenshots(shot))
    throw new Error("no screenshot");
var screen = image.copy(image.read(shot));
// The display's background is black: the first light pixel is the message's corner.
var corner = image.findColor(image.copy(screen), "#ffffff", 40);
if (!corner)
    throw new Error("no message on the screen");
var template = image.clip(image.copy(screen), corner.x, corner.y, 100, 36);
var picture = "data:image/png;base64," + image.toBase64(template, "PNG");
if (!imagev.mouseLeftClick(picture))
    throw new Error("the click did not find the picture");

for (var i = 0; i < 30; ++i) {
    var at = image.findImage(screen, template);
    if (!at || at.x !== corner.x || at.y !== corner.y)
        throw new Error("search " + i + " found " + JSON.stringify(at));
}
cs.typeText("robot " + Date.now() + ": 已完成 done\n");
log.info("robot work done");

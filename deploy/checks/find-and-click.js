// Finds a picture on the screen and clicks it, the way a robot does: a toast
// is shown on the empty screen of a private display, its top-left part (the
// start of its text) is cut out of a screenshot as the template, and the
// template is searched for and clicked. Ends with an exception (exit 1) when
// the picture is not found where it was cut.
toast("Tavix 找到并点击");
sleep(1000);
var shot = "/tmp/find-and-click-screen.png";
if (!screenshots(shot))
    throw new Error("no screenshot");
var screen = image.read(shot);
// The display's background is black: the first light pixel is the toast's corner.
var corner = image.findColor(image.copy(screen), "#ffffff", 40);
if (!corner)
    throw new Error("no toast on the screen");
var w = 100, h = 36;
var template = image.clip(screen, corner.x, corner.y, w, h);
var picture = "data:image/png;base64," + image.toBase64(template, "PNG");
var found = imagev.findImage(picture);
if (!found || found.x !== corner.x + w / 2 || found.y !== corner.y + h / 2)
    throw new Error("the picture at " + JSON.stringify(corner) + " was found at " +
                    JSON.stringify(found));
if (!imagev.mouseLeftClick(picture))
    throw new Error("the click did not find the picture");
log.info("found and clicked at " + found.x + "," + found.y);

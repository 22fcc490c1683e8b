// Reads text the way a robot does, through the installed OCR: a toast on the
// empty screen of a private display is found by the Tesseract library
// (ocr.findText, ocr.screenWords) and read by the OCR program
// (ocr.imgText on the cut-out picture, ocr.imgTextPath on the screenshot).
// Ends with an exception (exit 1) when any of them does not read it.
toast("Tavix 42");
var found = ocr.waitText("Tavix 42", 10000);
if (!found)
    throw new Error("ocr.waitText did not find the toast; the screen reads: " +
                    JSON.stringify(ocr.screenWords()));
var words = ocr.screenWords().map(function (w) { return w.text; }).join(" ");
if (words.indexOf("42") < 0)
    throw new Error("ocr.screenWords misses 42: " + words);
var shot = "/tmp/read-text-screen.png";
if (!screenshots(shot))
    throw new Error("no screenshot");
var margin = 20;
var picture = image.clip(image.read(shot), Math.max(0, found.x - margin),
                         Math.max(0, found.y - margin), found.width + 2 * margin,
                         found.height + 2 * margin);
var cut = ocr.imgText(picture);
if (cut.indexOf("42") < 0)
    throw new Error("ocr.imgText read \"" + cut + "\"");
var whole = ocr.imgTextPath(shot);
if (whole.indexOf("Tavix") < 0)
    throw new Error("ocr.imgTextPath read \"" + whole + "\"");
log.info("read through the OCR: " + found.text + " | " + cut.trim() + " | " + whole.trim());

// Pictures handed in as data URLs ("data:image/png;base64,iVBOR...").
#pragma once

namespace tavix::image {

// The Base64 part of a picture data URL: what follows "base64," in a text that
// starts with "data:image/"; null when the text is not one.
const char* dataUrlPayload(const char* text);

}  // namespace tavix::image

#include "xkb_keymaps.h"

#include <algorithm>
#include <set>

#include <xkbcommon/xkbcommon.h>

namespace tavix::platform::wayland {

bool decodeUtf8(const std::string& text, std::u32string* codePoints)
{
    codePoints->clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + std::size_t(extra) >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        codePoints->push_back(value);
        i += std::size_t(extra) + 1;
    }
    return true;
}

std::uint32_t keysymForCodePoint(char32_t codePoint)
{
    if (codePoint == U'\n' || codePoint == U'\r')
        return XKB_KEY_Return;
    if (codePoint == U'\t')
        return XKB_KEY_Tab;
    if (codePoint < 0x20 || codePoint == 0x7F)
        return 0;
    return xkb_utf32_to_keysym(std::uint32_t(codePoint));
}

std::string typingKeymap(const std::vector<std::uint32_t>& keysyms)
{
    std::string keycodes, symbols;
    for (std::size_t i = 0; i < keysyms.size(); ++i) {
        const std::string code = std::to_string(kFirstTypingKeycode + i);
        char name[64] = {};
        xkb_keysym_get_name(keysyms[i], name, sizeof name);
        keycodes += "<K" + code + "> = " + code + ";\n";
        symbols += "key <K" + code + "> {[ " + name + " ]};\n";
    }
    const std::size_t last = kFirstTypingKeycode + std::max<std::size_t>(keysyms.size(), 1);
    return "xkb_keymap {\n"
           "xkb_keycodes \"tavix\" {\nminimum = 8;\nmaximum = "
        + std::to_string(std::max<std::size_t>(last, 255)) + ";\n" + keycodes
        + "};\n"
          "xkb_types \"tavix\" { include \"complete\" };\n"
          "xkb_compatibility \"tavix\" { include \"complete\" };\n"
          "xkb_symbols \"tavix\" {\n"
        + symbols + "};\n};\n";
}

std::vector<std::vector<std::uint32_t>> typingRuns(const std::vector<std::uint32_t>& keysyms)
{
    std::vector<std::vector<std::uint32_t>> runs;
    std::set<std::uint32_t> distinct;
    for (std::uint32_t keysym : keysyms) {
        if (runs.empty() || (!distinct.count(keysym) && distinct.size() >= kTypingKeysPerKeymap)) {
            runs.emplace_back();
            distinct.clear();
        }
        distinct.insert(keysym);
        runs.back().push_back(keysym);
    }
    return runs;
}

}  // namespace tavix::platform::wayland

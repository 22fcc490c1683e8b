#include "xkb_keymaps.h"

#include <algorithm>
#include <set>

#include <xkbcommon/xkbcommon.h>

namespace tavix::platform::wayland {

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

#include "key_combination.h"

#include <algorithm>
#include <cctype>

namespace tavix::core {

namespace {

struct KeyName {
    const char* name;
    std::uint8_t vk;
};

constexpr KeyName kNames[] = {
    {"ctrl", 0x11}, {"control", 0x11}, {"shift", 0x10},     {"alt", 0x12},      {"super", 0x5B},
    {"win", 0x5B},  {"enter", 0x0D},   {"return", 0x0D},    {"esc", 0x1B},      {"escape", 0x1B},
    {"tab", 0x09},  {"space", 0x20},   {"backspace", 0x08}, {"delete", 0x2E},   {"del", 0x2E},
    {"home", 0x24}, {"end", 0x23},     {"pageup", 0x21},    {"pagedown", 0x22}, {"left", 0x25},
    {"up", 0x26},   {"right", 0x27},   {"down", 0x28},      {"insert", 0x2D},
};

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::uint8_t> virtualKeyNamed(std::string_view name)
{
    const std::string key = lowered(name);
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return std::uint8_t('A' + (key[0] - 'a'));
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return std::uint8_t(key[0]);
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f'
        && std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; })
        && key[1] != '0') {
        const int number = std::stoi(key.substr(1));
        if (number >= 1 && number <= 24)
            return std::uint8_t(0x70 + number - 1);
        return std::nullopt;
    }
    for (const KeyName& entry : kNames)
        if (key == entry.name)
            return entry.vk;
    return std::nullopt;
}

KeyCombination parseKeyCombination(std::string_view text)
{
    KeyCombination combination;
    if (trimmed(text).empty()) {
        combination.error = "no key named";
        return combination;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t plus = std::min(text.find('+', start), text.size());
        const std::string_view name = trimmed(text.substr(start, plus - start));
        const std::optional<std::uint8_t> vk = virtualKeyNamed(name);
        if (!vk) {
            combination.keys.clear();
            combination.error = name.empty() ? "an empty key name"
                                             : "unknown key name \"" + std::string(name) + "\"";
            return combination;
        }
        if (std::find(combination.keys.begin(), combination.keys.end(), *vk)
            != combination.keys.end()) {
            combination.keys.clear();
            combination.error = "key \"" + std::string(name) + "\" named twice";
            return combination;
        }
        combination.keys.push_back(*vk);
        start = plus + 1;
    }
    return combination;
}

}  // namespace tavix::core

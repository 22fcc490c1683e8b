// Key combinations written as text ("ctrl+shift+s"), as the hotkey call takes
// them: every text names either keys, each at most once, or the reason it
// names none.
#include <algorithm>
#include <set>
#include <string_view>

#include "core/key_combination.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tavix::core::KeyCombination combination = tavix::core::parseKeyCombination(text);
    FUZZ_CHECK(combination.keys.empty() != combination.error.empty());
    const std::set<std::uint8_t> distinct(combination.keys.begin(), combination.keys.end());
    FUZZ_CHECK(distinct.size() == combination.keys.size());
    FUZZ_CHECK(std::find(combination.keys.begin(), combination.keys.end(), 0)
               == combination.keys.end());
    return 0;
}

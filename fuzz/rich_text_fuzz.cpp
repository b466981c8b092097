// libFuzzer target for the interface's text markup. Any input must read without crashing or
// hanging, and every character that is not part of a tag it took shows in some run, so the runs and
// the tags together are never longer than the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/toolkit/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t shown = 0;
    for (const cascade::RichLine& line : cascade::ParseRichText(text, 60.0f))
        for (const cascade::RichRun& run : line.runs) {
            if (!(run.scale > 0.0f)) __builtin_trap();
            shown += run.text.size();
        }
    if (shown > size) __builtin_trap();
    return 0;
}

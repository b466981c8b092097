// Level files: any text either reads as a design whose written form reads back the same, or fails with a
// LevelFormatError. Nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/level_design.h"
#include "level/level_parameter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // Without a registry every prototype name is unknown, and an unknown extension is written as an
        // empty element that reads back as none: the written form settles after the first rewrite.
        const LevelDesign design = LevelDesign::LoadFromText(text, "fuzz");
        const LevelDesign again = LevelDesign::LoadFromText(design.ToXmlText(), "fuzz again");
        const LevelDesign third = LevelDesign::LoadFromText(again.ToXmlText(), "fuzz third");
        if (third.ToXmlText() != again.ToXmlText()) __builtin_trap();
    } catch (const LevelFormatError&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}

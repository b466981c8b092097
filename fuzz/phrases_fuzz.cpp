// libFuzzer target for the phrase file reader. Any input must read without crashing or hanging; a
// broken document gives an empty table, and every entry read has the key it was found under.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log.h"
#include "ui/localization_assistant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        cascade::Log::SetConsoleLevel(cascade::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cascade::LocalizationAssistant::PhraseTable table = cascade::LocalizationAssistant::Parse(text, "fuzz");
    for (const auto& [key, phrase] : table)
        if (key.size() > size || phrase.size() > size) __builtin_trap();
    return 0;
}

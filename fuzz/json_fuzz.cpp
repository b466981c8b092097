// libFuzzer target for the JSON reader and writer. Any input must read without crashing, hanging or
// exhausting the stack, and whatever was read must write out and read back as a value again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cascade::JsonValue value = cascade::JSONUtility::Deserialize(text);
    const std::string written = cascade::JSONUtility::Serialize(value);
    // The writer escapes every string and the reader never yields NaN or infinity, so the written
    // text is always well-formed.
    if (!value.IsNull() && cascade::JSONUtility::Deserialize(written).IsNull()) __builtin_trap();
    return 0;
}

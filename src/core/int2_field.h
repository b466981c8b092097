// How a cell is authored in content: its text form "(x, y)", as level files write it. Include this
// where a part with int2 fields is registered.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/int2.h"
#include "platform/scene/field_traits.h"

namespace cascade {

template <>
struct TextCodec<int2> {
    static int2 Parse(std::string_view text) {
        try {
            return int2::Parse(text);
        } catch (const FormatError& e) {
            throw FieldError(e.what());
        } catch (const std::out_of_range&) {
            throw FieldError("\"" + std::string(text) + "\" holds a number that does not fit 32 bits");
        }
    }
    static std::string Format(int2 v) { return v.ToString(); }
};

}  // namespace cascade

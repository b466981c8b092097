// How ranges are authored in content: their text form "(min,max)". Include this where a part with
// IntRange or FloatRange fields is registered.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/ranges.h"
#include "platform/scene/field_traits.h"

namespace cascade {

template <>
struct TextCodec<IntRange> {
    static IntRange Parse(std::string_view text) {
        try {
            return IntRange::Parse(text);
        } catch (const FormatError& e) {
            throw FieldError(e.what());
        } catch (const std::out_of_range&) {
            throw FieldError("\"" + std::string(text) + "\" holds a number that does not fit 32 bits");
        }
    }
    static std::string Format(const IntRange& v) { return v.ToString(); }
};

template <>
struct TextCodec<FloatRange> {
    static FloatRange Parse(std::string_view text) {
        try {
            return FloatRange::Parse(text);
        } catch (const FormatError& e) {
            throw FieldError(e.what());
        }
    }
    static std::string Format(const FloatRange& v) { return v.ToString(); }
};

}  // namespace cascade

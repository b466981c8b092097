// UTF-16 code units of UTF-8 text. Keyed random draws (and anything else defined over the
// characters of a string) count UTF-16 units, so a key means the same on every platform.
// Malformed UTF-8 becomes U+FFFD, one per maximal invalid subsequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cascade {

// Calls unit(char16_t) for each UTF-16 code unit, in order, without allocating.
template <typename F>
void ForEachUtf16Unit(std::string_view utf8, F&& unit) {
    constexpr char16_t kReplacement = 0xFFFD;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            unit(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        int needed = 0;
        char32_t cp = 0;
        // The allowed range of the second byte rules out overlong forms, surrogates and values
        // above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            unit(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        for (int k = 0; k < needed; ++k, ++j) {
            if (j >= utf8.size()) {
                valid = false;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(utf8[j]);
            if (c < low || c > high) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (!valid) {
            unit(kReplacement);
        } else if (cp < 0x10000) {
            unit(static_cast<char16_t>(cp));
        } else {
            cp -= 0x10000;
            unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
            unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        i = j;  // a broken sequence is replaced up to (not including) the offending byte
    }
}

std::u16string ToUtf16(std::string_view utf8);

}  // namespace cascade

#include "ui/toolkit/rich_text.h"
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace cascade {
namespace {

// The value of "<size=…>" as a share of the font size; nothing for a malformed one.
bool ReadSize(std::string_view value, float fontSize, float& scale) {
    bool percent = false;
    if (!value.empty() && value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    }
    // The length limit counts the digits left after the percent sign is removed.
    if (value.empty() || value.size() > 12) return false;
    // strtod would also take signs, exponents, hexadecimal, "inf" and "nan"; this check turns them
    // away first.
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    const std::string digits(value);
    char* end = nullptr;
    const double number = std::strtod(digits.c_str(), &end);
    // The end check rejects "1.2.3", where strtod stops at the second dot. Zero is refused and
    // 10000 is the largest number accepted.
    if (end != digits.c_str() + digits.size() || !std::isfinite(number) || number <= 0.0 || number > 10000.0) return false;
    // "60%" gives 0.6; a plain "40" at font size 80 gives 0.5, which is why an absolute size needs
    // a positive font size.
    if (percent) scale = static_cast<float>(number / 100.0);
    else if (fontSize > 0.0f) scale = static_cast<float>(number) / fontSize;
    else return false;
    return true;
}

// A tag keeps its written characters so that it can still be shown as text if it finds no partner.
struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string text;  // the characters as written
    float scale = 1.0f;
};

std::vector<Token> Tokenize(std::string_view s, float fontSize) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    // The next '>' at or after i, found once and reused: a text of many '<' and no '>' is read in one
    // pass, not searched to its end from every '<'.
    std::size_t nextClose = s.find('>');
    std::string plain;
    const auto flush = [&] {
        if (!plain.empty()) tokens.push_back({Token::Text, std::move(plain)});
        plain.clear();
    };
    while (i < s.size()) {
        if (s[i] == '<') {
            if (nextClose != std::string_view::npos && nextClose < i) nextClose = s.find('>', i);
            const std::size_t close = nextClose;
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                float scale = 1.0f;
                if (tag == "/size") {
                    flush();
                    tokens.push_back({Token::Close, std::string(s.substr(i, close - i + 1))});
                    i = close + 1;
                    continue;
                }
                if (tag.substr(0, 5) == "size=" && ReadSize(tag.substr(5), fontSize, scale)) {
                    flush();
                    tokens.push_back({Token::Open, std::string(s.substr(i, close - i + 1)), scale});
                    i = close + 1;
                    continue;
                }
            }
        }
        plain += s[i];
        ++i;
    }
    flush();
    return tokens;
}

}  // namespace

std::vector<RichLine> ParseRichText(std::string_view text, float fontSize) {
    std::vector<Token> tokens = Tokenize(text, fontSize);
    // Pair the tags first: an opening tag without its closing one, or the other way round, is text.
    std::vector<std::size_t> open;
    std::vector<bool> paired(tokens.size(), false);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) open.push_back(k);
        if (tokens[k].kind == Token::Close && !open.empty()) {
            // A closing tag takes the innermost opening one still waiting. In
            // "<size=50%><size=50%>x</size>" the second opening tag is paired and the first is
            // shown as text.
            paired[open.back()] = paired[k] = true;
            open.pop_back();
        }
    }
    std::vector<RichLine> lines(1);
    std::vector<float> scales{1.0f};
    const auto add = [&](const std::string& piece) {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = piece.find('\n', start);
            const std::string part = piece.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) {
                std::vector<RichRun>& runs = lines.back().runs;
                // Neighbouring pieces of equal scale join into one run, so an unpaired tag merges
                // with the text around it.
                if (!runs.empty() && runs.back().scale == scales.back()) runs.back().text += part;
                else runs.push_back({part, scales.back()});
            }
            if (nl == std::string::npos) break;
            // Every newline starts a line even if nothing follows: "a\n\nb" gives three lines, the
            // middle one without runs, and an empty text gives one line without runs.
            lines.emplace_back();
            start = nl + 1;
        }
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == Token::Text || !paired[k]) add(t.text);
        // Nested shares multiply, kept within a hundredth and a hundred times the size.
        else if (t.kind == Token::Open) scales.push_back(std::clamp(scales.back() * t.scale, 0.01f, 100.0f));
        else if (scales.size() > 1) scales.pop_back();
    }
    return lines;
}

}  // namespace cascade

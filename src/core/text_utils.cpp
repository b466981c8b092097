/*
 * Builds and cuts text for display: identifiers spaced into names, placeholders replaced, UTF-8
 * measured, truncated and wrapped by character, and composite format strings expanded. The UTF-8
 * functions rest on CharacterBytes, which decides how far one character reaches, so counting and
 * cutting agree even on malformed bytes. WrapCharacters splits the text at line breaks and hands
 * the paragraphs in turn to WrapParagraph, which appends to one shared list. FormatText parses the
 * items itself and leaves the text of a value to FormatArg::Format.
 */
#include "core/text_utils.h"

#include <algorithm>
#include <charconv>

#include "core/errors.h"

namespace cascade::Utils {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// Capitals are split one by one, so a run of them comes apart: "UIPanel" becomes "U I Panel".
std::string AddSpaces(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && IsCapital(s[i])) out += ' ';
        out += s[i];
    }
    return out;
}

// Joins several lambdas into one callable, so that std::visit picks the branch by the type the
// variant holds.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

std::string NameFormat(std::string_view name, std::string_view prefix, std::string_view suffix,
                       bool addSpaces) {
    const size_t start = !prefix.empty() && name.starts_with(prefix) ? prefix.size() : 0;
    const size_t end = !suffix.empty() && name.ends_with(suffix) ? name.size() - suffix.size() : name.size();
    // Both ends were measured on the full name, so they can cross: "abc" with prefix "ab" and
    // suffix "bc" gives start 2 and end 1, and the result is empty.
    const std::string_view core = start < end ? name.substr(start, end - start) : std::string_view();
    return addSpaces ? AddSpaces(core) : std::string(core);
}

std::string NameFormat(std::string_view name) {
    return AddSpaces(name);
}

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement) {
    // An empty placeholder is found at every position, so the loop below would never end.
    if (placeholder.empty()) return;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size()))
        text.replace(at, placeholder.size(), replacement);
}

namespace {

// The bytes of the character that starts at `at`: its whole sequence when well formed, else one.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes below 0xC2 are ASCII, stray continuation bytes or leads of overlong forms, and those
    // from 0xF5 up would pass U+10FFFF, so they all count alone. The result is at least 1, which
    // keeps the callers' loops moving.
    const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// The byte offset after the first `characters` characters.
std::size_t ByteOffset(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < text.size(); ++n) at += CharacterBytes(text, at);
    return at;
}

// Fills lines greedily: `line` is the pending line and `lineLength` its size in characters, not
// bytes. With a limit of 5, "ab cd efghijk" gives "ab cd", then "efghi", and "jk" stays pending so
// that a following word may still join it. Runs of blanks collapse, since the empty words between
// them are skipped.
void WrapParagraph(std::string_view paragraph, std::size_t maxCharacters, std::vector<std::string>& lines) {
    std::string line;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    bool any = false;
    while (at <= paragraph.size()) {
        const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
        std::string_view word = paragraph.substr(at, blank - at);
        at = blank + 1;
        if (word.empty()) continue;
        any = true;
        std::size_t wordLength = CharacterCount(word);
        if (lineLength > 0 && lineLength + 1 + wordLength <= maxCharacters) {
            line += ' ';
            line += word;
            lineLength += 1 + wordLength;
            continue;
        }
        if (lineLength > 0) lines.push_back(std::move(line));
        line.clear();
        lineLength = 0;
        // A word longer than a line fills lines of its own.
        while (wordLength > maxCharacters) {
            const std::size_t cut = ByteOffset(word, maxCharacters);
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            wordLength -= maxCharacters;
        }
        line = std::string(word);
        lineLength = wordLength;
    }
    // A paragraph without words still adds one empty line, which keeps blank lines of the text in
    // the result.
    if (lineLength > 0 || !any) lines.push_back(std::move(line));
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += CharacterBytes(utf8, at)) ++count;
    return count;
}

std::string TruncateCharacters(std::string_view utf8, std::size_t maxCharacters, std::string_view ellipsis) {
    if (CharacterCount(utf8) <= maxCharacters) return std::string(utf8);
    const std::size_t ellipsisLength = CharacterCount(ellipsis);
    // An ellipsis that would fill the whole limit is dropped and the text is simply cut. Otherwise
    // it takes its share: with a limit of 5 and a one-character ellipsis, 4 characters of the text
    // remain.
    if (ellipsisLength >= maxCharacters) return std::string(utf8.substr(0, ByteOffset(utf8, maxCharacters)));
    return std::string(utf8.substr(0, ByteOffset(utf8, maxCharacters - ellipsisLength))) + std::string(ellipsis);
}

std::vector<std::string> WrapCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::vector<std::string> lines;
    // With a limit of 0 the cutting loop in WrapParagraph would remove nothing from a word and
    // never finish.
    if (maxCharacters == 0) maxCharacters = 1;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(utf8.find('\n', at), utf8.size());
        WrapParagraph(utf8.substr(at, end - at), maxCharacters, lines);
        // A final line break sets `at` to the text's size, so one more pass adds an empty line.
        // Empty text likewise gives one empty line, so the result always has an element.
        if (end >= utf8.size()) break;
        at = end + 1;
    }
    return lines;
}

std::string FormatArg::Format(std::string_view format) const {
    return std::visit(Overloaded{
                          [](const std::string& text) { return text; },
                          [&](const Signed& v) { return FormatNumber(v.value, format, v.bits); },
                          [&](const Unsigned& v) { return FormatNumber(v.value, format, v.bits); },
                          [&](const Floating& v) { return FormatNumber(v.value, format, v.single); },
                          [](bool b) { return std::string(b ? "True" : "False"); },
                      },
                      value);
}

// Scans left to right, copying plain characters and expanding an item where a single '{' opens
// one. An item is read strictly in the order index, alignment, format, and the output is returned
// only if the whole text parses.
std::string FormatText(std::string_view text, std::span<const FormatArg> values) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && text[i] == ' ') ++i;
    };
    while (i < n) {
        const char ch = text[i];
        if (ch == '}') {
            if (i + 1 < n && text[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            // A closing brace outside an item must be doubled.
            throw FormatError(kBadFormat);
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;  // past '{'

        size_t index = 0;
        const size_t indexBegin = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            index = index * 10 + static_cast<size_t>(text[i] - '0');
            // Checked after each digit, so a long run of digits is rejected well before the index
            // could overflow.
            if (index > 1000000) throw FormatError(kBadFormat);
            ++i;
        }
        if (i == indexBegin) throw FormatError(kBadFormat);
        skipSpaces();

        long long alignment = 0;
        if (i < n && text[i] == ',') {
            ++i;
            skipSpaces();
            bool left = false;
            if (i < n && text[i] == '-') {
                left = true;
                ++i;
            }
            const size_t widthBegin = i;
            while (i < n && text[i] >= '0' && text[i] <= '9') {
                alignment = alignment * 10 + (text[i] - '0');
                if (alignment > 1000000) throw FormatError(kBadFormat);
                ++i;
            }
            if (i == widthBegin) throw FormatError(kBadFormat);
            if (left) alignment = -alignment;
            skipSpaces();
        }

        std::string format;
        if (i < n && text[i] == ':') {
            ++i;
            for (;;) {
                if (i >= n) throw FormatError(kBadFormat);
                // A doubled brace is taken as a literal before a single one can close the item:
                // "{0:x}}}" has the format "x}". The single brace is left in place for the check
                // after this block.
                if (text[i] == '}') {
                    if (i + 1 < n && text[i + 1] == '}') {
                        format += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (text[i] == '{') {
                    if (i + 1 < n && text[i + 1] == '{') {
                        format += '{';
                        i += 2;
                        continue;
                    }
                    throw FormatError(kBadFormat);
                }
                format += text[i++];
            }
        }
        // Catches both text that ends inside an item and stray characters after a part, as in "{0
        // x}".
        if (i >= n || text[i] != '}') throw FormatError(kBadFormat);
        ++i;  // past '}'

        // The index is tested only once the item has parsed, so a malformed item reports the
        // format error even when its index is too large as well.
        if (index >= values.size()) throw FormatError(kBadIndex);
        const std::string piece = values[index].Format(format);
        // The sign only chooses the side: "abc" under "{0,5}" gets two blanks before it, under
        // "{0,-5}" two after it. A longer piece is never cut.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t padding = piece.size() < width ? width - piece.size() : 0;
        if (alignment > 0) out.append(padding, ' ');
        out += piece;
        if (alignment < 0) out.append(padding, ' ');
    }
    return out;
}

}  // namespace cascade::Utils

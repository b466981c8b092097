// RichText: the small markup the game writes into its texts: lines split at "\n" and
// "<size=60%>…</size>" (a share of the text's size) or "<size=40>…</size>" (canvas units), nested as
// deep as wanted. Anything else that looks like a tag — an unknown name, a bad number, a closing tag
// with nothing open, a tag left open at the end — is shown as the characters it is, never dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cascade {

struct RichRun {
    std::string text;
    float scale = 1.0f;  // of the element's font size
    bool operator==(const RichRun&) const = default;
};

struct RichLine {
    std::vector<RichRun> runs;
};

// `fontSize` turns an absolute size into a share.
std::vector<RichLine> ParseRichText(std::string_view text, float fontSize);

}  // namespace cascade

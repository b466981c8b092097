/*
 * Builds a label's text from a template and a list of masks, then writes it to the text parts on
 * the same node. UpdateLabel is the centre: it takes the template from GetText, swaps each
 * placeholder for a shared word or an item count, and hands the result to Set. It runs when the
 * label is enabled, when the ItemCounter subscription fires, and from the timed Update. The words
 * live in one table in the world state, filled on first use, and read the session, the selected
 * design or LabelSources at the moment they are called.
 */
#include "ui/dynamic_label.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/text_utils.h"
#include "level/level_design.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_state.h"
#include "session/session_info.h"
#include "ui/item_counter.h"
#include "ui/toolkit/ui_text.h"
#include "ui/label_sources.h"
#include "ui/localization_assistant.h"

namespace cascade {

// These names are the keys authored labels use, so renaming one breaks existing data. textMesh and
// lastTime are left out because they are run-time state.
CASCADE_REGISTER_PART(DynamicLabel, Part, [](auto& fields) {
    fields.Add("localized", &DynamicLabel::localized)
        .Add("key", &DynamicLabel::key)
        .Add("text", &DynamicLabel::text)
        .Add("update", &DynamicLabel::update)
        .Add("delay", &DynamicLabel::delay)
        .Add("masks", &DynamicLabel::masks)
        .Add("maxCharacters", &DynamicLabel::maxCharacters);
})

void DynamicLabel::Mask::Describe(StructFields<Mask>& fields) {
    fields.Add("key", &Mask::key).Add("value", &Mask::value).Add("item", &Mask::item);
}

namespace {

struct LabelWords {
    bool initialized = false;
    std::map<std::string, DynamicLabel::Word> words;
};

// A count the profile holds; "0" while there is none (as an item counter shows).
std::string Count(const std::function<std::optional<long long>()>& source) {
    // The source itself may be unset, and calling an empty std::function throws, so it is tested
    // before the call.
    const std::optional<long long> value = source ? source() : std::nullopt;
    return std::to_string(value.value_or(0));
}

// `unknown` stands in both for an unset source and for one that returns no value; a present but
// empty string is shown as it is.
std::string Timer(const std::function<std::optional<std::string>()>& source, const char* unknown) {
    std::optional<std::string> value = source ? source() : std::nullopt;
    return value ? std::move(*value) : std::string(unknown);
}

const LevelDesign* Selected() { return LevelDesign::selected().get(); }

// Any number other than 1 or 2 gives the third star's score.
int StarScore(int star) {
    const LevelDesign* design = Selected();
    if (!design) return 0;
    return star == 1 ? design->firstStarScore : star == 2 ? design->secondStarScore : design->thirdStarScore;
}

// The lambdas capture nothing and look their data up on each call, so the table can be filled
// before any session exists and holds no pointer that could go stale.
void FillWords(std::map<std::string, DynamicLabel::Word>& words) {
    words["CurrentLevel"] = [] {
        // The selected design wins over the session; with neither, the word is "0".
        if (const LevelDesign* design = Selected()) return std::to_string(design->number);
        const SessionInfo* session = SessionInfo::current();
        return std::to_string(session ? session->level() : 0);
    };
    words["CurrentScore"] = [] {
        const SessionInfo* session = SessionInfo::current();
        return std::to_string(session ? session->GetScore() : 0);
    };
    words["FirstStarScore"] = [] { return std::to_string(StarScore(1)); };
    words["SecondStarScore"] = [] { return std::to_string(StarScore(2)); };
    words["ThirdStarScore"] = [] { return std::to_string(StarScore(3)); };
    words["BestScore"] = [] { return Count(LabelSources::Of().bestScore); };
    words["CurrentMoves"] = [] {
        const SessionInfo* session = SessionInfo::current();
        return std::to_string(session ? session->GetMovesCount() : 0);
    };
    words["LifesCount"] = [] {
        const ItemReading lives = LabelSources::ReadItem("life");
        return std::to_string(lives.kind == ItemReading::Kind::Count ? lives.count : 0);
    };
    words["ExtraLifesCount"] = [] {
        const std::function<std::optional<long long>()>& source = LabelSources::Of().extraLives;
        const std::optional<long long> extra = source ? source() : std::nullopt;
        // A negative count shows as "0": -2 becomes max(0, -2) = 0.
        return std::to_string(std::max<long long>(0, extra.value_or(0)));
    };
    words["LifeTimer"] = [] { return Timer(LabelSources::Of().lifeTimer, "..."); };
    words["LifeTimerNote"] = [] { return Timer(LabelSources::Of().lifeTimerNote, ""); };
    words["DailySpinTimer"] = [] { return Timer(LabelSources::Of().dailySpinTimer, "Offline"); };
    words["RewardedSpinTimer"] = [] { return Timer(LabelSources::Of().rewardedSpinTimer, "NO ADS"); };
    // The name is spelled so in every authored label.
    words["Curent User Level"] = [] { return Count(LabelSources::Of().userLevel); };
    words["ProductName"] = [] { return std::string(Application::productName); };
    words["ProductVersion"] = [] { return std::string(Application::version); };
    words["ProductCompany"] = [] { return std::string(Application::companyName); };
}

bool IsLetters(std::string_view text) {
    // The emptiness test is needed because all_of is true for an empty range. The cast matters
    // because isalpha is undefined for negative char values.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// The leading letters of `text`.
std::string_view LeadingLetters(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && std::isalpha(static_cast<unsigned char>(text[n]))) ++n;
    return text.substr(0, n);
}

}  // namespace

const std::map<std::string, DynamicLabel::Word>& DynamicLabel::words() {
    LabelWords& shared = WorldState::Of<LabelWords>();
    if (!shared.initialized) {
        FillWords(shared.words);
        shared.initialized = true;
    }
    return shared.words;
}

void DynamicLabel::OnCreate() {
    words();
    // The callback captures `this`, so OnDestroy has to unsubscribe with the same scene before the
    // label goes away.
    subscription_ = ItemCounter::Subscribe([this] { UpdateLabel(); }, scene());
    textMesh = GetPart<WorldText>();
    // Only a label that refreshes by itself needs the frame's call.
    if (!update) SetUpdating(false);
}

void DynamicLabel::OnDestroy() {
    ItemCounter::Unsubscribe(subscription_, scene());
    subscription_ = 0;
}

void DynamicLabel::Update() {
    if (!update) return;
    const double now = time().unscaledTime;
    // With delay 0.2 and lastTime 10.0, a frame at 10.1 is skipped and one at 10.25 refreshes; the
    // next is then due at about 10.45, not 10.4. Refreshes from other triggers leave lastTime
    // alone.
    if (now < lastTime + static_cast<double>(delay)) return;
    lastTime = now;
    UpdateLabel();
}

std::string DynamicLabel::GetText() const { return localized ? LocalizationAssistant::Get(key) : text; }

std::string DynamicLabel::GetItemWord(std::string_view maskKey) {
    // "<letters>:<letters>", anything after the second run of letters ignored.
    const std::size_t colon = maskKey.find(':');
    if (colon == std::string_view::npos) return "{N/A}";
    const std::string_view head = maskKey.substr(0, colon);
    const std::string_view name = LeadingLetters(maskKey.substr(colon + 1));
    // "item:coin2" reads the item "coin", while "items:coin", "item:" and "item:2" all give
    // "{N/A}".
    if (!IsLetters(head) || name.empty() || head != "item") return "{N/A}";
    const ItemReading reading = LabelSources::ReadItem(name);
    switch (reading.kind) {
        case ItemReading::Kind::Count: return std::to_string(reading.count);
        case ItemReading::Kind::NoProfile: return "0";
        case ItemReading::Kind::UnknownItem: return "{WrongKey}";
    }
    return "{WrongKey}";
}

void DynamicLabel::UpdateLabel() {
    // Starts from the template each time, since the shown text no longer contains the
    // placeholders.
    std::string composed = GetText();
    const std::map<std::string, Word>& table = words();
    for (const Mask& mask : masks) {
        std::string replacement;
        if (mask.item) {
            replacement = GetItemWord(mask.key);
        } else {
            const auto word = table.find(mask.value);
            if (word == table.end()) {
                // Logged once per label; otherwise a label updating every 0.2 seconds would repeat
                // the error about five times a second.
                if (!missingWordLogged_)
                    Log::Error("the label {} asks for the word \"{}\", which does not exist",
                               node() ? node()->name() : "?", mask.value);
                missingWordLogged_ = true;
                return;
            }
            replacement = word->second();
        }
        // Masks apply in order to the same string, so a replacement that contains a later mask's
        // placeholder is itself filled in.
        Utils::ReplaceAll(composed, "{" + mask.key + "}", replacement);
    }
    Set(composed);
}

void DynamicLabel::Set(const std::string& value) {
    // The cut comes after the masks are filled, so the limit counts the final text. Testing for a
    // positive limit also keeps a negative one from turning into a huge size_t.
    const std::string shown =
        maxCharacters > 0 ? Utils::TruncateCharacters(value, static_cast<std::size_t>(maxCharacters)) : value;
    if (WorldText* target = textMesh.get()) target->text = shown;
    // On the interface the text fits its box by itself; maxCharacters still bounds it.
    if (UiText* target = GetPart<UiText>()) target->text = shown;
}

}  // namespace cascade

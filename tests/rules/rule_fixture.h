// A field under the swap rule: the shared field fixture with a content set of its own — plain chips,
// test bombs of several names, a mix object and the rule prototype with its combinations, mixes and
// score bonuses.
#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "content/capabilities.h"
#include "platform/audio/silent_audio.h"
#include "rules/control_assistant.h"
#include "rules/match_three_swap_rule.h"
#include "support/field_fixture.h"

namespace cascade::testing {

// A bomb that behaves like a plain coloured chip.
class TestBomb : public SimpleChip, public IBomb {
    CASCADE_PART(TestBomb)
public:
    void Explode() override {}
};

// A mix object that runs for a few frames and then leaves.
class TestMix : public ILiveContent {
    CASCADE_PART(TestMix)
public:
    // How many the running game has made.
    static int& made();
    int frames = 5;
    void Initialize() override { ++made(); }

protected:
    void Update() override {
        if (--frames == 0) Kill();
    }
};

// Rows are read top row first. Letters: R G B Y plain chips of that colour, U a universal chip,
// r g b y a "RowBomb" of that colour, c a red "ColumnBomb", * a red "ColorBomb", + a red
// "CrossingBomb", '.' no slot.
std::string RowsLevelText(const std::vector<std::string>& rows);

class RuleFixture : public FieldFixture {
protected:
    RuleFixture();

    // Builds the field; the session plays, the rule waits for a move.
    void BuildRows(const std::vector<std::string>& rows);
    // Runs a routine on the rule until it ends; false when it did not end within maxFrames.
    bool RunToEnd(Routine routine, int maxFrames = 600);

    IChip* ChipAt(int x, int y) const { return At(x, y) ? At(x, y)->chip() : nullptr; }
    ItemColor ColorAt(int x, int y) const;
    std::string NameAt(int x, int y) const;
    // Pieces made in the rule's current match step (the bombs it left).
    std::vector<ISlotContent*> BornThisStep() const;
    std::size_t Sounds(const std::string& name) const {
        return Audio::silent().CountRecent(AudioRequest::Kind::Effect, name);
    }

    MatchThreeSwapRule* swap = nullptr;
};

// A table of cases runs as a parameterised suite: every case gets a fresh scene and field.
template <typename Case>
class RuleCases : public RuleFixture, public ::testing::WithParamInterface<Case> {};

// Cases carry a `name`; it names the test and is what a failure prints.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string out;
    for (char ch : std::string(info.param.name))
        out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace cascade::testing

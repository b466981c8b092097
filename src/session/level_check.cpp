#include "session/level_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "content/slot_piece.h"
#include "core/content.h"
#include "level/level_parameter.h"

namespace cascade {
namespace {

// A file's newline offsets, so each line number costs a binary search and not a count from the start.
class LineIndex {
public:
    // The offsets are stored in rising order, which the binary search in Line depends on.
    explicit LineIndex(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') newlines_.push_back(static_cast<std::ptrdiff_t>(i));
    }
    int Line(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return 1 + static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) - newlines_.begin());
    }

private:
    std::vector<std::ptrdiff_t> newlines_;
};

// Comments and text between the elements are left out, so that an index here can be matched with
// the index of an entry in the design. An empty node gives an empty list.
std::vector<pugi::xml_node> ElementChildren(pugi::xml_node group) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : group.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

// The colours a design may name: the six of the field, and "any", "none" and "universal".
bool IsDesignColor(int value) { return (value >= 0 && value < 6) || (value >= 100 && value <= 102); }
// Shown in messages only; it has to change together with IsDesignColor, which makes the decision.
constexpr const char* designColors = "0..5, 100, 101 or 102";
constexpr int minColors = 3;  // fewer cannot fill a field without ready matches
constexpr int maxColors = 6;
// A level with thousands of copies of one mistake shows this many of each kind, then a count.
constexpr int shownPerKind = 10;

// One run over one design. It borrows the design and the line index, so both must outlive it, and
// Run moves the result out, so an instance is good for a single run.
class Checker {
public:
    Checker(const LevelDesign& design, pugi::xml_node root, const LineIndex* lines)
        : design_(design), root_(root), lines_(lines) {
        if (root_) {
            slotNodes_ = ElementChildren(root_.child("slots"));
            goalNodes_ = ElementChildren(root_.child("goals"));
        }
        // The names are gathered once, so each piece check is a set lookup. The content must be
        // loaded before a Checker is made, or every piece would be reported as unknown.
        for (ISlotContent* prototype : Content::GetPrefabList<ISlotContent>())
            pieces_.insert(prototype->node()->name());
    }

    // CheckHeader has to come first, since it sets sizeValid_ for the later checks. The summaries
    // come last, when the number of repeats is final.
    std::vector<LevelProblem> Run() {
        CheckHeader();
        CheckSlots();
        CheckGoals();
        CheckBigObjects();
        // Thirteen mistakes of one kind give ten entries and one summary saying "... and 3 more
        // like:" with the last message shown. A kind gets here only after ten entries, so
        // lastShown_ has an index for it.
        for (const auto& [kind, count] : hidden_) {
            const LevelProblem& last = problems_[lastShown_[kind.second]];
            LevelProblem more{kind.first, 0, fmt::format("... and {} more like: {}", count, last.message), count};
            // The summary is built completely before it is appended, because `last` refers into
            // problems_ and push_back may move the elements.
            problems_.push_back(std::move(more));
        }
        return std::move(problems_);
    }

private:
    using Severity = LevelProblem::Severity;

    // The offset counts from the start of the parsed text, so the line index must be built from
    // that same text.
    int LineOf(pugi::xml_node node) const { return lines_ && node ? lines_->Line(node.offset_debug()) : 0; }
    // An index past the end gives an empty node instead of failing, so a design entry without a
    // matching element is still checked and merely loses its line.
    template <typename T>
    static pugi::xml_node At(const std::vector<pugi::xml_node>& nodes, T index) {
        return static_cast<std::size_t>(index) < nodes.size() ? nodes[static_cast<std::size_t>(index)] : pugi::xml_node();
    }
    // A missing attribute and an empty one both give an empty string.
    std::string Attribute(pugi::xml_node node, const char* name) const { return node.attribute(name).value(); }

    // `kind` groups repeats of one mistake; past shownPerKind they are counted, not listed.
    void Add(Severity severity, pugi::xml_node at, const std::string& kind, std::string message) {
        // Counted before the comparison, so the tenth repeat is still listed and the eleventh is
        // the first one hidden.
        if (++shown_[kind] > shownPerKind) {
            ++hidden_[{severity, kind}];
            return;
        }
        // The index the next push_back will fill, so it is taken before the append. An index stays
        // valid when the vector grows, where a pointer would not.
        lastShown_[kind] = problems_.size();
        problems_.push_back({severity, LineOf(at), std::move(message)});
    }
    void Error(pugi::xml_node at, const std::string& kind, std::string message) {
        Add(Severity::Error, at, kind, std::move(message));
    }
    void Warning(pugi::xml_node at, const std::string& kind, std::string message) {
        Add(Severity::Warning, at, kind, std::move(message));
    }

    // On a deep level the field is taller than the visible part, so positions are tested against
    // deepHeight.
    int FieldHeight() const { return design_.deep ? design_.deepHeight : design_.height(); }
    bool InField(int2 cell) const {
        return cell.x >= 0 && cell.x < design_.width() && cell.y >= 0 && cell.y < FieldHeight();
    }
    // Both ends are inclusive: a field 9 wide and 8 high reads "(0..8, 0..7)".
    std::string FieldText() const { return fmt::format("(0..{}, 0..{})", design_.width() - 1, FieldHeight() - 1); }

    void CheckHeader();
    void CheckFlags();
    void CheckSlots();
    void CheckContent(const SlotContent& content, pugi::xml_node at);
    void CheckGoals();
    void CheckBigObjects();

    const LevelDesign& design_;
    pugi::xml_node root_;
    const LineIndex* lines_;
    bool sizeValid_ = true;  // slots are checked against the field only when its size can be built
    std::vector<pugi::xml_node> slotNodes_, goalNodes_;
    std::set<std::string, std::less<>> pieces_;
    std::vector<LevelProblem> problems_;
    std::map<std::string, int> shown_;
    std::map<std::string, std::size_t> lastShown_;
    std::map<std::pair<Severity, std::string>, int> hidden_;
};

// Every check runs even after an earlier one has failed, so one pass reports all the header's
// mistakes.
void Checker::CheckHeader() {
    const int lo = LevelDesign::minSize, hi = LevelDesign::maxSize;
    const int2 size = design_.fieldSize;
    sizeValid_ = size.x >= lo && size.x <= hi && size.y >= lo && size.y <= hi;
    if (!sizeValid_)
        Error(root_, "size", fmt::format("size {} is outside {}..{} on a side", size.ToString(), lo, hi));
    // A deep field must be at least as high as its visible part: with a visible height of 9, a
    // deepHeight of 8 is an error. It also clears sizeValid_, since FieldHeight would return this
    // bad value.
    if (design_.deep && (design_.deepHeight < size.y || design_.deepHeight > LevelDesign::maxDeepHeight)) {
        sizeValid_ = false;
        Error(root_, "deepHeight",
              fmt::format("deepHeight {} of a deep level is outside {}..{} (its visible height up to {})",
                          design_.deepHeight, size.y, LevelDesign::maxDeepHeight, LevelDesign::maxDeepHeight));
    }
    if (design_.colorCount < minColors || design_.colorCount > maxColors)
        Error(root_, "color",
              fmt::format("colour count {} is outside {}..{}", design_.colorCount, minColors, maxColors));
    for (const ItemColor color : design_.Mask())
        if (!IsDesignColor(static_cast<int>(color)))
            Error(root_, "mask", fmt::format("mask colour {} is not one of {}", static_cast<int>(color), designColors));
    if (design_.movesCount <= 0)
        Error(root_, "moves", fmt::format("moves {}: a level needs at least one move", design_.movesCount));
    const int stars[] = {design_.firstStarScore, design_.secondStarScore, design_.thirdStarScore};
    for (int i = 0; i < 3; ++i)
        if (stars[i] < 0) Error(root_, "star", fmt::format("star{} score {} is negative", i + 1, stars[i]));
    // Equal neighbours pass: 100, 100, 200 gives no warning, while 200, 100, 300 does.
    if (stars[0] > stars[1] || stars[1] > stars[2])
        Warning(root_, "star order",
                fmt::format("star scores {}, {}, {} do not rise from the first star to the third", stars[0], stars[1],
                            stars[2]));
    // The design holds only the resolved rule, so the raw attribute is read to tell a name that
    // matched nothing from no name at all.
    if (!design_.type) {
        const std::string name = Attribute(root_, "type");
        Error(root_, "type", name.empty() ? std::string("the level names no rule")
                                          : fmt::format("rule \"{}\" is not a prototype", name));
    }
    // A bonus name that matches nothing is an error, but leaving the bonus out is only a warning.
    if (!design_.bonus) {
        const std::string name = Attribute(root_, "bonus");
        if (!name.empty()) Error(root_, "bonus", fmt::format("bonus \"{}\" is not a prototype", name));
        else Warning(root_, "bonus", "the level names no completion bonus");
    }
    CheckFlags();
}

// Reads the raw attributes, because the design no longer shows how a flag was spelled. An absent
// flag is accepted, and "true" gives a warning.
void Checker::CheckFlags() {
    for (const char* flag : {"deep", "r_colors"}) {
        const pugi::xml_attribute attribute = root_.attribute(flag);
        if (!attribute) continue;
        const std::string_view value = attribute.value();
        if (value != "0" && value != "1")
            Warning(root_, flag, fmt::format("{}=\"{}\" is neither \"0\" nor \"1\"; read as 0", flag, value));
    }
}

void Checker::CheckSlots() {
    const pugi::xml_node group = root_.child("slots");
    // Points at the <slots> element when there is one, otherwise at the level element.
    if (design_.slots.empty()) Error(group ? group : root_, "no slots", "<slots> is empty: the level has no field");
    // Cell to the index of its first slot: one pass, however many slots.
    std::unordered_map<std::int64_t, std::size_t> first;
    first.reserve(design_.slots.size());
    for (std::size_t i = 0; i < design_.slots.size(); ++i) {
        const SlotSettings& slot = design_.slots[i];
        const pugi::xml_node at = At(slotNodes_, i);
        const std::string cell = slot.position.ToString();
        // Skipped when the size itself is wrong; otherwise one bad size would bring an error for
        // many slots.
        if (sizeValid_ && !InField(slot.position))
            Error(at, "outside", fmt::format("slot {} is outside the field {}", cell, FieldText()));
        // Packs the cell into one key, x in the upper 32 bits and y in the lower: (2, 3) becomes 2
        // * 2^32 + 3. The unsigned cast keeps a negative y from spreading its sign into the half
        // of x.
        const std::int64_t key = (static_cast<std::int64_t>(slot.position.x) << 32) ^
                                 static_cast<std::uint32_t>(slot.position.y);
        // emplace leaves an existing entry as it is, so a third copy of a cell also refers to the
        // first one and not to the second.
        const auto [it, added] = first.emplace(key, i);
        if (!added) {
            const int firstLine = LineOf(At(slotNodes_, it->second));
            Error(at, "duplicate",
                  firstLine > 0 ? fmt::format("slot {} is given again (first on line {})", cell, firstLine)
                                : fmt::format("slot {} is given again", cell));
        }
        // The pieces of a slot are paired with its child elements in order, as slots are with
        // theirs.
        const std::vector<pugi::xml_node> contentNodes = at ? ElementChildren(at) : std::vector<pugi::xml_node>();
        for (std::size_t c = 0; c < slot.content.size(); ++c) CheckContent(slot.content[c], At(contentNodes, c));
    }
}

void Checker::CheckContent(const SlotContent& content, pugi::xml_node at) {
    // The name is part of the kind, so each unknown piece has its own limit of listed repeats.
    // CheckBigObjects uses the same kind, and its reports count towards that limit.
    if (!pieces_.count(content.name))
        Error(at, "piece " + content.name, fmt::format("piece \"{}\" is not a prototype", content.name));
    // The colour is optional: a piece without the parameter passes.
    if (const LevelParameter* color = content.FindParameterByName("color"); color && !IsDesignColor(color->Int()))
        Error(at, "piece colour",
              fmt::format("colour {} of piece \"{}\" is not one of {}", color->Int(), content.name, designColors));
}

void Checker::CheckGoals() {
    for (std::size_t i = 0; i < design_.goals.size(); ++i) {
        const LevelGoalInfo& goal = design_.goals[i];
        const pugi::xml_node at = At(goalNodes_, i);
        if (!goal.prototype) {
            const std::string name = Attribute(at, "type");
            Error(at, "goal type", name.empty() ? std::string("a goal names no goal type")
                                                : fmt::format("goal \"{}\" is not a prototype", name));
        }
        // The most a level can give a goal: every move clearing every slot of the field. A cascade
        // can clear more in one move, but no play comes near this, so a count past it is a typo. (A
        // level without slots has its own error.)
        const long long reachable = static_cast<long long>(std::max(design_.movesCount, 1)) *
                                    static_cast<long long>(design_.slots.size());
        for (const LevelParameter& p : *goal.parameters) {
            // Takes every parameter whose name starts with "count", such as "count" or "count_0",
            // and the exact name "target"; others are not amounts to collect and are skipped.
            if (p.name.rfind("count", 0) != 0 && p.name != "target") continue;
            if (p.Float < 0)
                Error(at, "goal count", fmt::format("goal {} \"{}\" is negative ({})", i + 1, p.name, p.Int()));
            else if (!design_.slots.empty() && p.Float > static_cast<double>(reachable))
                Error(at, "goal count",
                      fmt::format(
                          "goal {} \"{}\" is {}, more than the level can give: {} moves that each cleared "
                          "all {} slots would collect {}",
                          i + 1, p.name, p.Int(), std::max(design_.movesCount, 1), design_.slots.size(),
                          reachable));
        }
    }
}

void Checker::CheckBigObjects() {
    const std::vector<pugi::xml_node> nodes = root_ ? ElementChildren(root_.child("bigObjects")) : std::vector<pugi::xml_node>();
    for (std::size_t i = 0; i < design_.BigObjects().size(); ++i) {
        const BigObjectSettings& big = design_.BigObjects()[i];
        const pugi::xml_node at = At(nodes, i);
        if (sizeValid_ && !InField(big.position))
            Error(at, "big outside", fmt::format("big object at {} is outside the field {}", big.position.ToString(), FieldText()));
        if (!pieces_.count(big.content.name)) {
            Error(at, "piece " + big.content.name, fmt::format("piece \"{}\" is not a prototype", big.content.name));
            // Without a prototype there is no shape to test.
            continue;
        }
        // Every cell the object covers needs a slot, or the game leaves the object out.
        const auto* shape = dynamic_cast<const IBigObject*>(Content::GetPrefab<ISlotContent>(big.content.name));
        // A piece that is not a big object has no shape, so its cells are not checked.
        if (!shape) continue;
        // Offsets are relative to the object's position: at (3, 4) the offset (1, 0) asks for a
        // slot at (4, 4).
        for (const int2& offset : shape->Shape()) {
            const int2 cell = big.position + offset;
            const bool slotThere = std::any_of(design_.slots.begin(), design_.slots.end(),
                                               [cell](const SlotSettings& s) { return s.position == cell; });
            if (slotThere) continue;
            Error(at, "big without slot",
                  fmt::format("big object \"{}\" at {} covers {}, which has no slot", big.content.name,
                              big.position.ToString(), cell.ToString()));
            // One missing slot is enough to report the object, so its other cells are not listed.
            break;
        }
    }
}

}  // namespace

std::vector<LevelProblem> CheckLevelDesign(const LevelDesign& design) {
    return Checker(design, pugi::xml_node(), nullptr).Run();
}

LevelFileCheck CheckLevelText(std::string_view text, std::string_view fileNameForMessages) {
    LevelFileCheck check;
    pugi::xml_document document;
    const std::string context = fmt::format("level file {}", fileNameForMessages);
    try {
        LevelXml::Parse(document, text, context);
        check.design = LevelDesign::Deserialize(document.document_element(), fileNameForMessages);
    } catch (const LevelFormatError& e) {
        check.problems.push_back({LevelProblem::Severity::Error, 0, e.what()});
        return check;
    }
    // The checker keeps a pointer to this index and nodes of the document, so both are locals that
    // last until Run returns.
    const LineIndex lines(text);
    check.problems = Checker(*check.design, document.document_element(), &lines).Run();
    return check;
}

bool HasErrors(const std::vector<LevelProblem>& problems) { return CountErrors(problems) > 0; }

// Adds each entry's count, so a summary that stands for three hidden errors adds 3 and not 1.
// Warnings are left out.
int CountErrors(const std::vector<LevelProblem>& problems) {
    int count = 0;
    for (const LevelProblem& p : problems)
        if (p.error()) count += p.count;
    return count;
}

std::string FormatProblem(const LevelProblem& problem, std::string_view file) {
    const char* kind = problem.error() ? "error" : "warning";
    if (problem.line > 0) return fmt::format("{}:{}: {}: {}", file, problem.line, kind, problem.message);
    return fmt::format("{}: {}: {}", file, kind, problem.message);
}

}  // namespace cascade

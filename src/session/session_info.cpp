#include "session/session_info.h"

#include <algorithm>

#include "core/urandom.h"
#include "core/utils.h"
#include "physics/chip_physic.h"
#include "platform/random.h"
#include "session/project.h"

namespace cascade {
namespace {
std::shared_ptr<SessionInfo> gCurrent;
}

SessionInfo* SessionInfo::current() { return gCurrent.get(); }
void SessionInfo::SetCurrent(std::shared_ptr<SessionInfo> session) { gCurrent = std::move(session); }

SessionInfo::SessionInfo(const LevelDesign& design) : design_(design.Clone()) {
    activeArea_ = design_.area();
}

std::vector<std::pair<ItemColor, ItemColor>> SessionInfo::GetMask(const LevelDesign& design) {
    URandom random(static_cast<std::int64_t>(static_cast<std::int32_t>(design.number * Project::randomSeed)));
    const auto& physical = ItemColorUtils::physiscalColors;
    const int count = std::clamp(design.colorCount, 0, static_cast<int>(physical.size()));
    std::vector<ItemColor> values;
    if (design.randomizeColors) {
        values = Utils::Unsort(std::vector<ItemColor>(physical.begin(), physical.end()), &random);
    } else if (!design.Mask().empty()) {
        values = design.Mask();
    } else {
        values.assign(physical.begin(), physical.begin() + count);
    }
    for (ItemColor& v : values) {
        if (v != ItemColor::Unknown) continue;
        std::vector<ItemColor> unused;
        for (ItemColor c : physical)
            if (std::find(values.begin(), values.end(), c) == values.end()) unused.push_back(c);
        if (!unused.empty())
            v = unused[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(unused.size())))];
    }
    std::vector<std::pair<ItemColor, ItemColor>> mask;
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        mask.emplace_back(physical[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]);
    return mask;
}

void SessionInfo::FillAndMapColors() {
    std::vector<ItemColor> keys;
    for (const auto& [from, to] : colorMask) keys.push_back(from);
    if (keys.empty()) keys.push_back(ItemColor::Red);
    for (SlotSettings& slot : design_.slots) {
        for (SlotContent& content : slot.content) {
            if (!content.HasParameter("color")) continue;
            LevelParameter& p = content.Parameter("color");
            if (p.itemColor == ItemColor::Unknown)
                p.itemColor = keys[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(keys.size())))];
        }
        for (SlotContent* content : {slot.chip(), slot.block()}) {
            if (!content || !content->HasParameter("color")) continue;
            LevelParameter& p = content->Parameter("color");
            if (!ItemColorUtils::IsPhysicalColor(p.itemColor)) continue;
            p.itemColor = MaskColor(p.itemColor).value_or(ItemColor::Red);
        }
    }
}

void SessionInfo::ChooseChipPhysic() { chipPhysic = IChipPhysic::Find(design_.chipPhysic); }

std::vector<ItemColor> SessionInfo::Colors() const {
    std::vector<ItemColor> out;
    for (const auto& [from, to] : colorMask) out.push_back(to);
    return out;
}

std::optional<ItemColor> SessionInfo::MaskColor(ItemColor designColor) const {
    for (const auto& [from, to] : colorMask)
        if (from == designColor) return to;
    return std::nullopt;
}

bool SessionInfo::BurnMove() {
    if (design_.movesCount <= 0) return false;
    --design_.movesCount;
    return true;
}

void SessionInfo::AddScorePoint(int count) {
    score += count;
    Project::onScoreChanged.Invoke();
    const int stars = GetStarCount();
    if (stars != starCount) {
        starCount = stars;
        Project::onReachedTheStar.Invoke();
    }
}

int SessionInfo::GetStarCount() const {
    if (score >= design_.thirdStarScore) return 3;
    if (score >= design_.secondStarScore) return 2;
    if (score >= design_.firstStarScore) return 1;
    return 0;
}

}  // namespace cascade

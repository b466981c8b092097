/*
 * Translates between item numbers and names through one switch, KnownName, whose empty result
 * means that the number names no kind. The public functions all rest on it, so a new kind needs
 * its case there and its entry in kAllItemIDs.
 */
#include "profile/item_id.h"

namespace cascade {

namespace {
std::string_view KnownName(ItemID item) {
    switch (item) {
        case ItemID::coin: return "coin";
        case ItemID::life: return "life";
        case ItemID::lifeslot: return "lifeslot";
        case ItemID::noads: return "noads";
        case ItemID::extramoves: return "extramoves";
        case ItemID::paint: return "paint";
        case ItemID::surprise: return "surprise";
        case ItemID::pearl: return "pearl";
        case ItemID::spin: return "spin";
        case ItemID::glove: return "glove";
        case ItemID::firework: return "firework";
        case ItemID::tornado: return "tornado";
    }
    return {};
}
}  // namespace

std::string ItemName(ItemID item) {
    const std::string_view name = KnownName(item);
    return name.empty() ? std::to_string(static_cast<int>(item)) : std::string(name);
}

std::optional<ItemID> ItemFromName(std::string_view name) {
    for (ItemID item : kAllItemIDs)
        if (KnownName(item) == name) return item;
    // The decimal text from ItemName does not come back: "7" gives nullopt.
    return std::nullopt;
}

bool IsKnownItem(int number) { return !KnownName(static_cast<ItemID>(number)).empty(); }

}  // namespace cascade

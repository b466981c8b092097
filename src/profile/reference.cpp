#include "profile/reference.h"

#include <cmath>
#include <functional>
#include <map>

#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/true_time.h"

namespace cascade::Reference {
namespace {

// Built on each call: the table holds no state, and the set is small.
std::map<std::string, std::function<int()>> References() {
    return {
        {"ExtraLifes",
         [] {
             CurrentUser* user = CurrentUser::main();
             return user ? std::max(0, (*user)[ItemID::life] - (*user)[ItemID::lifeslot]) : 0;
         }},
        {"HasLife",
         [] {
             const CurrentUser* user = CurrentUser::main();
             return user && user->lifeSystem->HasLife() ? 1 : 0;
         }},
        {"TimeIsKnown", [] { return TrueTime::IsKnown() ? 1 : 0; }},
        {"UnlimitedLifesSpan",
         [] {
             const CurrentUser* user = CurrentUser::main();
             return user ? static_cast<int>(std::ceil(user->lifeSystem->GetUnlimitedHours())) : 0;
         }},
        // No advert network is part of this build yet: no rewarded advert is ever ready.
        {"Ready Rewarded Ad", [] { return 0; }},
    };
}

}  // namespace

int Get(const std::string& name) {
    const auto table = References();
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second();
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [name, value] : References()) keys.push_back(name);
    return keys;
}

}  // namespace cascade::Reference

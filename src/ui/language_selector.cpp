/*
 * Steps the current language through the assistant's list, then has the labels and the planned
 * notifications follow. With no assistant it reports English, and with an empty list it changes
 * nothing.
 */
#include "ui/language_selector.h"

#include <algorithm>
#include <vector>

#include "profile/profile_assistant.h"
#include "ui/item_counter.h"
#include "ui/localization_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(LanguageSelector, Part, [](auto& fields) {
    fields.Add("next", &LanguageSelector::next).Add("previous", &LanguageSelector::previous);
})

SystemLanguage SelectLanguage(int direction) {
    LocalizationAssistant* assistant = LocalizationAssistant::main();
    if (!assistant) return SystemLanguage::English;
    const std::vector<SystemLanguage> list = assistant->Languages();
    if (list.empty()) return assistant->current_language;
    const auto found = std::find(list.begin(), list.end(), assistant->current_language);
    const int count = static_cast<int>(list.size());
    // A current language outside the list steps from before the first.
    const int i = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    // Only a direction above zero steps forward. With three languages, index 2 stepping forward
    // gives 3 and wraps to 0, while index 0 stepping back gives -1 and wraps to 2; an unlisted
    // language lands on 0 or 2.
    int j = i + (direction > 0 ? 1 : -1);
    if (j >= count) j = 0;
    if (j < 0) j = count - 1;
    assistant->LearnLanguage(list[static_cast<std::size_t>(j)]);
    ItemCounter::RefreshAll();
    // The notifications already planned say it in the new language too.
    if (ProfileAssistant* profile = ProfileAssistant::main()) profile->ReplanNotifications();
    return assistant->current_language;
}

}  // namespace cascade

// LanguageSelector: steps through the shipped languages, wrapping at either end, and has every label
// show the new language at once. Its `next` button selects with +1, `previous` with -1; the window's
// L key and the debug panel step forward through SelectLanguage.
#pragma once

#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "ui/system_language.h"

namespace cascade {

// Learns the language after (direction > 0) or before the current one in the assistant's list, then
// refreshes every label; returns the language now current (English when there is no assistant).
SystemLanguage SelectLanguage(int direction);

class LanguageSelector : public Part {
    CASCADE_PART(LanguageSelector)
public:
    Handle<Node> next;
    Handle<Node> previous;

    void Select(int direction) { SelectLanguage(direction); }
};

}  // namespace cascade

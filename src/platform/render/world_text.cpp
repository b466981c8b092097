/*
 * Registers WorldText with Part as its base, pairing its text, layout, tint and sorting members
 * with the names they go by.
 */
#include "platform/render/world_text.h"

namespace cascade {

CASCADE_REGISTER_PART(WorldText, Part, [](auto& fields) {
    fields.Add("text", &WorldText::text)
        .Add("height", &WorldText::height)
        .Add("anchor", &WorldText::anchor)
        .Add("color", &WorldText::color)
        .Add("bold", &WorldText::bold)
        .Add("sortingLayerID", &WorldText::sortingLayerID)
        .Add("sortingOrder", &WorldText::sortingOrder);
})

}  // namespace cascade

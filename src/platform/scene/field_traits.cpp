/*
 * Helpers for reading fields: a search for a node's first accepted part, and a parser for
 * comma-separated floats that enforces a count range.
 */
#include "platform/scene/field_traits.h"

#include "platform/scene/node.h"

namespace cascade {

Object* FindPartOn(Node* node, bool (*accepts)(const Object*)) {
    if (!node) return nullptr;
    for (const auto& part : node->parts())
        if (accepts(part.get())) return part.get();
    return nullptr;
}


std::vector<float> ParseFloatList(std::string_view text, std::size_t minCount, std::size_t maxCount) {
    std::vector<float> values;
    std::size_t start = 0;
    // The "<=" keeps an empty last piece: "1,2," has size 4, and start = 4 still yields a third
    // piece, which goes to the parser.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        values.push_back(TextCodec<float>::Parse(text.substr(start, end - start)));
        start = end + 1;
    }
    if (values.size() < minCount || values.size() > maxCount)
        throw FieldError(fmt::format("\"{}\" must have {} to {} comma-separated numbers", text, minCount, maxCount));
    return values;
}

}  // namespace cascade

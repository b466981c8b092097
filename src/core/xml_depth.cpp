/*
 * Walks a tree with a depth counter in place of recursion, and finds line numbers by counting
 * newlines.
 */
#include "core/xml_depth.h"

#include <algorithm>

namespace cascade {

pugi::xml_node FirstTooDeep(pugi::xml_node root, int maxDepth) {
    int depth = 0;
    pugi::xml_node node = root.first_child();
    if (node) depth = 1;
    while (node) {
        // Only elements are refused: text or comments at that depth pass.
        if (node.type() == pugi::node_element && depth > maxDepth) return node;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        // Climbs out of finished subtrees; stopping at root keeps its own siblings out of the
        // walk.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return {};
}

int LineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    // An offset past the end counts the whole text; a newline at the offset itself still belongs
    // to the line it ends.
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace cascade

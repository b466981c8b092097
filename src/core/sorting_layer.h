// SortingLayerAndOrder: where a renderer draws, as authored on slot meshes and big objects.
#pragma once

namespace cascade {

struct SortingLayerAndOrder {
    int layerID = 0;  // the engine's identifier of a drawing layer
    int order = 0;    // the order within that layer

    constexpr bool operator==(const SortingLayerAndOrder&) const = default;

    // Authored as an element with the two fields (see the engine's field traits).
    template <typename Fields>
    static void Describe(Fields& fields) {
        fields.Add("layerID", &SortingLayerAndOrder::layerID).Add("order", &SortingLayerAndOrder::order);
    }
};

}  // namespace cascade

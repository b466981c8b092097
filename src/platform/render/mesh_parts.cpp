/*
 * Registers both mesh parts; only the renderer has fields, as the filter's mesh is made at run
 * time.
 */
#include "platform/render/mesh_parts.h"

namespace cascade {

CASCADE_REGISTER_PART(MeshFilter, Part, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(MeshRenderer, Part, [](auto& fields) {
    fields.Add("material", &MeshRenderer::material)
        .Add("sortingLayerID", &MeshRenderer::sortingLayerID)
        .Add("sortingOrder", &MeshRenderer::sortingOrder);
})

}  // namespace cascade

// The two parts through which a node is drawn as a mesh: MeshFilter holds the shape, MeshRenderer
// says with which material and in which drawing layer and order. Builders fill them; the renderer
// reads them.
#pragma once

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class MeshFilter : public Part {
    CASCADE_PART(MeshFilter)
public:
    // Made at run time by whoever builds the shape; not authored.
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Part {
    CASCADE_PART(MeshRenderer)
public:
    std::shared_ptr<Material> material;
    int sortingLayerID = 0;  // the engine's identifier of a drawing layer
    int sortingOrder = 0;    // the order within that layer
};

}  // namespace cascade

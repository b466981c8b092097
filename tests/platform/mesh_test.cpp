/*
 * Tests mesh data and the parts that carry it on a node. The first tests build small meshes by
 * hand and compare the recalculated normals with ones worked out on paper. The rest push XML
 * through the same field readers and writers that authored parts use, then clone the node to see
 * which fields travel with a copy.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh_parts.h"
#include "platform/scene/node.h"

namespace cascade {
namespace {

TEST(MeshTest, NormalsFaceTheCameraWhateverTheWinding) {
    Mesh mesh;
    mesh.name = "Quad";
    // The vertex at (5, 5) belongs to no triangle but still gets a normal, so normals stay as long
    // as vertices.
    mesh.vertices = {{1, 0}, {0, 0}, {0, 1}, {1, 1}, {5, 5}};
    // One triangle wound each way, and an unused vertex.
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 5u);
    for (const Vector3& n : mesh.normals) EXPECT_EQ(n, Vector3(0, 0, -1));

    mesh.triangles = {0, 1, 9};  // a missing vertex: skipped
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.normals.size(), 5u);

    mesh.uv0 = {{0, 0}};
    // Clearing empties the geometry but keeps the name.
    mesh.Clear();
    EXPECT_EQ(mesh.name, "Quad");
    EXPECT_TRUE(mesh.vertices.empty() && mesh.uv0.empty() && mesh.normals.empty() && mesh.triangles.empty());
}

TEST(MeshTest, NormalsOfABentMeshAverageItsFaces) {
    Mesh mesh;
    // Two triangles meeting at a right angle along the y axis: one in the xy plane, one in the yz plane.
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    // The faces have normals (0, 0, -1) and (-1, 0, 0). Vertex 0 belongs to both, so its normal is
    // their normalised sum, with x and z at -sqrt(0.5).
    mesh.triangles = {0, 1, 2, 0, 3, 1};
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.normals[2], Vector3(0, 0, -1));
    EXPECT_NEAR(mesh.normals[3].x, -1.0f, 1e-6f) << "a face with no depth keeps its own normal";
    EXPECT_NEAR(mesh.normals[0].x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(mesh.normals[0].z, -std::sqrt(0.5f), 1e-6f);
}

// Fills one field from a snippet of XML, where `name` must be a field of the part's class. An
// attribute of that name is passed as text; otherwise the child element is passed. The document
// stays alive until the read is done, since the source refers into it.
void ReadField(Part& part, const char* name, const char* xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    FieldSource source;
    const pugi::xml_node element = doc.first_child();
    const pugi::xml_attribute attribute = element.attribute(name);
    if (attribute) source.text = attribute.value();
    else source.element = element.child(name);
    part.Class().FindField(name)->read(part, source, ReadContext{});
}

TEST(MeshPartsTest, RendererFieldsAreAuthoredAndCopiesShareTheMaterial) {
    Node prototype("Surface");
    auto* renderer = prototype.AddPart<MeshRenderer>();
    ReadField(*renderer, "material", R"(<part><material name="Ice" texture="atlas/ice"/></part>)");
    ReadField(*renderer, "sortingLayerID", R"(<part sortingLayerID="3"/>)");
    ReadField(*renderer, "sortingOrder", R"(<part sortingOrder="-4"/>)");
    ASSERT_NE(renderer->material, nullptr);
    EXPECT_EQ(renderer->material->name, "Ice");
    EXPECT_EQ(renderer->material->texture, "atlas/ice");
    EXPECT_EQ(renderer->sortingLayerID, 3);
    EXPECT_EQ(renderer->sortingOrder, -4);
    // The prototype gets a mesh so that the null in the copy below shows it was left out, not that
    // there was none.
    prototype.AddPart<MeshFilter>()->mesh = std::make_shared<Mesh>();

    const std::unique_ptr<Node> copy = prototype.Clone();
    // Compares pointers: the copy refers to the same material object, so a change to it shows in
    // both.
    EXPECT_EQ(copy->GetPart<MeshRenderer>()->material, renderer->material);
    EXPECT_EQ(copy->GetPart<MeshRenderer>()->sortingOrder, -4);
    EXPECT_EQ(copy->GetPart<MeshFilter>()->mesh, nullptr) << "meshes are made at run time, not copied";

    pugi::xml_document out;
    pugi::xml_node element = out.append_child("part");
    FieldSink sink{element, "material"};
    FieldTraits<std::shared_ptr<Material>>::Write(renderer->material, sink);
    // A material is written as a child element named after the field, the form the first read
    // above accepts.
    EXPECT_STREQ(element.child("material").attribute("texture").value(), "atlas/ice");

    ReadField(*renderer, "material", R"(<part material="Walls"/>)");
    EXPECT_EQ(renderer->material->name, "Walls") << "an attribute names the material";
    // An empty attribute clears the field instead of naming a material.
    ReadField(*renderer, "material", R"(<part material=""/>)");
    EXPECT_EQ(renderer->material, nullptr);
}

TEST(MeshPartsTest, RectanglesReadAsFourNumbers) {
    EXPECT_EQ(TextCodec<Rect>::Parse("0.25,0.5,0.125,1"), Rect(0.25f, 0.5f, 0.125f, 1));
    EXPECT_EQ(TextCodec<Rect>::Parse(TextCodec<Rect>::Format(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));
    // Three numbers are an error; the missing one is not filled in.
    EXPECT_THROW(TextCodec<Rect>::Parse("1,2,3"), FieldError);
    const Rect r(0.25f, 0.5f, 0.5f, 0.25f);
    // The last two numbers are width and height, so the far edges are 0.25 + 0.5 and 0.5 + 0.25.
    // These fractions are exact in binary, which allows plain equality.
    EXPECT_EQ(r.xMax(), 0.75f);
    EXPECT_EQ(r.yMax(), 0.75f);
}

}  // namespace
}  // namespace cascade

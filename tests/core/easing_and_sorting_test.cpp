/*
 * Checks the quadratic ease-in-out curve at exact points, around its midpoint and for symmetry,
 * then carries a sorting layer and order through FieldTraits in both directions. The value read
 * from an XML element is the one written to a second document, so both directions are held to the
 * same numbers.
 */
#include "core/easing.h"
#include "core/sorting_layer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/scene/field_traits.h"

namespace cascade {
namespace {

TEST(EasingFunctions, EaseInOutQuad) {
    struct Case {
        float t, value;
    };
    // The values follow 2t² up to the middle and 1 - 2(1 - t)² after it: 0.75 gives 1 - 2 * 0.0625
    // = 0.875.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(c.t), c.value) << c.t;
    // Continuous where the two halves meet, and symmetric about the middle.
    EXPECT_NEAR(EasingFunctions::easeInOutQuad(0.4999f), EasingFunctions::easeInOutQuad(0.5f), 1e-3f);
    EXPECT_NEAR(EasingFunctions::easeInOutQuad(0.2f), 1.0f - EasingFunctions::easeInOutQuad(0.8f), 1e-6f);
}

TEST(SortingLayerAndOrder, IsAuthoredAsAnElement) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<part><sorting layerID="3" order="-2"/></part>)"));
    FieldSource source;
    source.element = doc.child("part").child("sorting");
    SortingLayerAndOrder value;
    FieldTraits<SortingLayerAndOrder>::Read(value, source, ReadContext{});
    EXPECT_EQ(value, (SortingLayerAndOrder{3, -2}));

    pugi::xml_document out;
    FieldSink sink{out.append_child("part"), "sorting"};
    FieldTraits<SortingLayerAndOrder>::Write(value, sink);
    EXPECT_STREQ(out.child("part").child("sorting").attribute("layerID").value(), "3");
    EXPECT_STREQ(out.child("part").child("sorting").attribute("order").value(), "-2");
}

}  // namespace
}  // namespace cascade

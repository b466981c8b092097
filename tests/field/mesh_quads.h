// Reads a built mesh back as quads (six triangle indices each: br, bl, tl, tl, tr, br), with their
// bounds in slot units, so tests can compare shapes rather than vertex lists.
#pragma once

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace cascade::testing {

struct Quad {
    std::string kind;  // what drew it: "surface" or the atlas area's name
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds in slot units
    std::uint32_t bl = 0, br = 0, tl = 0, tr = 0;

    bool Near(const Quad& o, float tolerance = 1e-4f) const {
        return kind == o.kind && std::abs(x0 - o.x0) < tolerance && std::abs(y0 - o.y0) < tolerance &&
               std::abs(x1 - o.x1) < tolerance && std::abs(y1 - o.y1) < tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Quad& q) {
    return out << q.kind << " [" << q.x0 << ", " << q.x1 << "] x [" << q.y0 << ", " << q.y1 << "]";
}

// `kindOf` names a quad from the index of its bl vertex.
template <typename KindOf>
std::vector<Quad> QuadsOf(const Mesh& mesh, float s, KindOf kindOf) {
    std::vector<Quad> quads;
    EXPECT_EQ(mesh.triangles.size() % 6, 0u);
    for (std::size_t t = 0; t + 5 < mesh.triangles.size(); t += 6) {
        const auto* i = &mesh.triangles[t];
        EXPECT_EQ(i[2], i[3]) << "the two triangles share tl";
        EXPECT_EQ(i[0], i[5]) << "the two triangles share br";
        Quad q;
        q.br = i[0];
        q.bl = i[1];
        q.tl = i[2];
        q.tr = i[4];
        q.kind = kindOf(q.bl);
        q.x0 = q.y0 = 1e9f;
        q.x1 = q.y1 = -1e9f;
        for (std::uint32_t v : {q.bl, q.br, q.tl, q.tr}) {
            const Vector3 p = mesh.vertices.at(v) / s;
            q.x0 = std::min(q.x0, p.x);
            q.y0 = std::min(q.y0, p.y);
            q.x1 = std::max(q.x1, p.x);
            q.y1 = std::max(q.y1, p.y);
        }
        quads.push_back(q);
    }
    return quads;
}

// Every expected quad is found once among `actual`; with `exact`, nothing else is there.
inline void ExpectQuads(const std::vector<Quad>& actual, const std::vector<Quad>& expected, bool exact) {
    std::vector<bool> used(actual.size(), false);
    for (const Quad& e : expected) {
        bool found = false;
        for (std::size_t i = 0; i < actual.size() && !found; ++i)
            if (!used[i] && actual[i].Near(e)) used[i] = found = true;
        EXPECT_TRUE(found) << "missing " << e;
    }
    if (!exact) return;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_TRUE(used[i]) << "unexpected " << actual[i];
}

}  // namespace cascade::testing

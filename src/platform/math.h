// Plain float vectors and colours shared by the engine and the game.
#pragma once

#include <cmath>

namespace cascade {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison with no tolerance: two positions reached by different arithmetic may differ
    // in the last bit, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root; compare it with a squared limit, such as 25 for a distance of 5.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // The threshold keeps a zero or tiny vector from being divided by its length; it comes
        // back as (0, 0), so the result is not always of unit length. (3, 4) has length 5 and
        // gives (0.6, 0.8).
        return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: 0.5 gives the midpoint, 1.5 goes past b by half the distance. Pass t
    // through Clamp01 where it may leave 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Moves from current toward target by at most maxDelta, never overshooting.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        const Vector2 d = target - current;
        const float m = d.Magnitude();
        // Returning target itself makes the arrival exact, so callers can test for it with ==. The
        // zero test matters when maxDelta is negative: without it, equal points would divide 0 by
        // 0 below.
        if (m <= maxDelta || m == 0.0f) return target;
        // Scales the direction to the step length: from (0, 0) toward (3, 4) with maxDelta 2, d /
        // 5 * 2 gives (1.2, 1.6).
        return current + d / m * maxDelta;
    }
};

inline constexpr Vector2 operator*(float k, Vector2 v) { return v * k; }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being implicit, it lets a Vector2 go wherever a Vector3 is expected, at depth 0; the way
    // back needs xy(), which drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Depth counts: (0, 0, 0) and (3, 4, 12) are 13 apart, though only 5 in the plane. Take xy()
    // of both for the flat distance.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Same two guards as in Vector2::MoveTowards, with z counted in the length.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};

inline constexpr Vector3 operator*(float k, Vector3 v) { return v * k; }

// An axis-aligned rectangle given by its lower-left corner and its size: atlas areas in texture space.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // The far edges are derived from corner and size, so changing x moves both sides: x 0.25 and
    // width 0.5 end at 0.75.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
};

// Distances in from a screen's four edges: the parts of a phone's screen under its notch, rounded
// corners or home bar (the page's safe-area insets), in pixels.
struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    constexpr bool operator==(const Insets&) const = default;
};

// RGBA, each channel 0..1.
struct Color {
    // A default colour is opaque white, unlike the vectors, which default to zero.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        // Each channel, alpha included, blends on its own and t is not clamped. Halfway from
        // clear() to white() is therefore a half-transparent grey (0.5 each), since clear() is
        // black underneath.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// A NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace cascade

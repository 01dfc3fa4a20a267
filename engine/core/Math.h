/*
 * Does plain float arithmetic on vectors, angles, colours and rectangles, held as small values
 * with no shared state. distance() and the vector lerp() work through the vector operators, and a
 * Vec3 can be made from a Vec2 and cut back with xy(). rotate() takes degrees and converts to
 * radians inside.
 */
#pragma once
// Small value types shared by every engine module. Units: world units (100 pixels each), degrees, seconds.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when comparing ranges: {3, 4} gives 25, to be held against a radius of 5
  // squared.
  [[nodiscard]] float lengthSquared() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
  // t is not limited to 0..1: from 10 to 20 with t 1.5 gives 25.
  return a + (b - a) * t;
}

/// Rotates v by `degrees` counter-clockwise.
inline Vec2 rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Wraps an angle into (-180, 180].
inline float wrapAngle(float degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one turn of correction is
  // enough: 270 becomes -90, and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

/// RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  // The colour channels are 0 as well, so fading from white to this also darkens: halfway is 0.5
  // in all four.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

/// An axis-aligned rectangle in world units.
struct Rect {
  Vec2 min, max;
  [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vec2 size() const { return max - min; }
  [[nodiscard]] bool contains(Vec2 p) const {
    // Edges count as inside, so a point on a border shared by two rectangles is in both. min must
    // not exceed max, or nothing is contained.
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// A float-to-int conversion that is defined for every input: NaN gives `lo`, values beyond the range
/// stop at its ends (a plain cast of inf, NaN or 1e30 is undefined behaviour).
constexpr int toIntClamped(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;  // NaN lands here too
  if (v >= hi) return hi;
  // In range by now, so the cast is defined; it cuts towards zero, 2.9 to 2 and -2.9 to -2.
  return static_cast<int>(v);
}

}  // namespace engine

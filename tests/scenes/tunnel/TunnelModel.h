#pragma once

// A CPU transcription of the tunnel's fragment stage, to check the rendered
// pixels against. Templated on the scalar: the float version mirrors the
// shader, the double version shows where float rounding decides the result.
namespace tunnel {

template <typename T>
struct Vec3 {
    T x, y, z;
};

template <typename T>
struct Vec2 {
    T x, y;
};

// What one ray met on its way, besides the colour it ends with.
struct RayLog {
    int entries = 0;
    int exits = 0;
    int refractions = 0;
    bool startsInGlass = false;  // the first iteration took the entering case
    int steps = 0;
};

template <typename T>
struct MarchResult {
    T vol;  // the glow sum, before its power and scale
    Vec3<T> spec;
    RayLog log;
};

template <typename T>
struct Shade {
    Vec3<T> colour;  // before the framebuffer's clamp
    RayLog log;
};

template <typename T>
T de(Vec3<T> pos, T t);

template <typename T>
Vec3<T> normal(Vec3<T> pos, T t);

// uv (0 to 1 across the viewport) of the pixel whose centre is at fragCoord.
template <typename T>
Vec2<T> viewUv(Vec2<T> fragCoord, Vec2<T> resolution);

// The view coordinate the ray direction is built from: x from -1 to 1.
template <typename T>
Vec2<T> viewCoord(Vec2<T> uv, Vec2<T> resolution);

// Camera set-up and the march for one view coordinate.
template <typename T>
MarchResult<T> march(Vec2<T> coord, T t);

// Scanlines, vignette, fades and gain applied to the march's results.
template <typename T>
Vec3<T> finalColour(T vol, Vec3<T> spec, Vec2<T> uv, T t);

// The whole fragment stage for the pixel whose centre is at fragCoord.
template <typename T>
Shade<T> shade(Vec2<T> fragCoord, Vec2<T> resolution, T t);

}  // namespace tunnel

/*
 * Reproduces the tunnel's fragment stage on the CPU for either scalar type. march places the
 * camera and steps a ray through de, the distance to a field of prisms repeated every 5 units. On
 * its way the ray enters and leaves glass by refraction while gathering a glow sum and red
 * highlights. finalColour then adds scanlines, vignette and fades, and shade chains viewUv,
 * viewCoord, march and finalColour for one pixel. Every literal passes through c, so the float and
 * double instantiations at the end differ only in rounding.
 */
#include "TunnelModel.h"

#include <algorithm>
#include <cmath>

namespace tunnel {
namespace {

// Literals are converted to T before use, as the shader's float literals are.
template <typename T>
constexpr T c(double value) {
    return static_cast<T>(value);
}

template <typename T>
Vec3<T> operator+(Vec3<T> a, Vec3<T> b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <typename T>
Vec3<T> operator-(Vec3<T> a, Vec3<T> b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename T>
Vec3<T> operator*(Vec3<T> a, T s) {
    return {a.x * s, a.y * s, a.z * s};
}

template <typename T>
T dot(Vec3<T> a, Vec3<T> b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
Vec3<T> normalize(Vec3<T> v) {
    return v * (c<T>(1) / std::sqrt(dot(v, v)));
}

template <typename T>
T mix(T x, T y, T a) {
    return x + (y - x) * a;
}

// Floors rather than truncates, so negative coordinates wrap like positive ones: glslMod(-1, 5) =
// -1 - 5 * floor(-0.2) = 4.
template <typename T>
T glslMod(T x, T y) {
    return x - y * std::floor(x / y);
}

// Row vector times the matrix whose columns are a, b, e.
template <typename T>
struct Mat3 {
    Vec3<T> a, b, e;
};

template <typename T>
Vec3<T> operator*(Vec3<T> v, const Mat3<T>& m) {
    return {dot(v, m.a), dot(v, m.b), dot(v, m.e)};
}

// Axis-angle rotation about k, which must be unit length; an angle of 0 gives the identity matrix.
template <typename T>
Mat3<T> rotmat(Vec3<T> k, T angle) {
    const T cs = std::cos(angle);
    const T s = std::sin(angle);
    const T x = k.x;
    const T y = k.y;
    const T z = k.z;
    const T one = c<T>(1);
    return {{cs + (one - cs) * x * x, (one - cs) * x * y - s * z, (one - cs) * x * z + s * y},
            {(one - cs) * x * y + s * z, cs + (one - cs) * y * y, (one - cs) * y * z - s * x},
            {(one - cs) * x * z - s * y, (one - cs) * y * z + s * x, cs + (one - cs) * z * z}};
}

template <typename T>
Vec3<T> rotateZ(T a, Vec3<T> v) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z};
}

template <typename T>
Vec3<T> abs3(Vec3<T> p) {
    return {std::abs(p.x), std::abs(p.y), std::abs(p.z)};
}

template <typename T>
T sdHexPrism(Vec3<T> p, Vec2<T> h) {
    const Vec3<T> q = abs3(p);
    // h.x is the distance from the centre to the corner on the x axis and h.y the half-length in
    // z; the test's corner at x = 0.75 gives max(0.75, 0) - 0.75 = 0.
    return std::max(q.z - h.y, std::max(q.x + c<T>(0.57735) * q.y, c<T>(1.1547) * q.y) - h.x);
}

template <typename T>
T sdTriPrism(Vec3<T> p, Vec2<T> h) {
    const Vec3<T> q = abs3(p);
    // Uses the signed p.y so the triangle points up: apex at y = h.x, base at y = -h.x / 2 (for
    // h.x = 0.75: 0.5 * 0.75 - 0.375 = 0 at the apex, 0.375 - 0.375 = 0 at the base).
    return std::max(q.z - h.y,
                    std::max(c<T>(0.866025) * q.x + c<T>(0.5) * p.y, -p.y) - c<T>(0.5) * h.x);
}

template <typename T>
Vec3<T> refract(Vec3<T> i, Vec3<T> n, T eta) {
    const T cosine = dot(n, i);
    const T k = c<T>(1) - eta * eta * (c<T>(1) - cosine * cosine);
    // Past the critical angle k is negative, and the zero vector is returned.
    if (k < 0) {
        return {0, 0, 0};
    }
    return i * eta - n * (eta * cosine + std::sqrt(k));
}

template <typename T>
Vec3<T> reflect(Vec3<T> i, Vec3<T> n) {
    return i - n * (c<T>(2) * dot(n, i));
}

template <typename T>
T highlight(Vec3<T> refl, Vec3<T> light) {
    // A narrow lobe: a cosine of 0.9 already gives only 0.9^40, about 0.015.
    return std::pow(std::max(dot(refl, light), c<T>(0)), c<T>(40));
}

}  // namespace

template <typename T>
T de(Vec3<T> pos, T t) {
    const T z = pos.z;
    // Before 14.5 s the sway fades out over its last half second: min(0.5, 14.5 - t) / 0.5 is 1 up
    // to t = 14, 0.5 at 14.25 and 0 at 14.5. The shift runs from 0 to 2 units along x and depends
    // on z.
    if (t < c<T>(14.5)) {
        pos.x += (std::sin(t * c<T>(0.5) * z * c<T>(0.05)) * c<T>(0.5) + c<T>(0.5)) *
                 std::max(c<T>(0), std::min(c<T>(0.5), c<T>(14.5) - t)) / c<T>(0.5) * c<T>(2);
    } else if (t > c<T>(46) && t < c<T>(64)) {
        pos.x += (std::sin((t - c<T>(46)) * c<T>(0.1) * z * c<T>(0.1)) * c<T>(0.5) + c<T>(0.5)) *
                 c<T>(3);
    } else if (t > c<T>(64)) {
        pos.x += (std::sin((t - c<T>(46)) * c<T>(0.1) * z * c<T>(0.05)) * c<T>(0.5) + c<T>(0.5)) *
                 c<T>(5);
    }
    const T period = c<T>(5);
    // Folds the point into its cell, so each component runs from -2.5 to 2.5 around the centre;
    // pos.y = -1 gives 4 - 2.5 = 1.5, as pos.y = 4 does.
    const Vec3<T> q = {glslMod(pos.x, period) - c<T>(2.5), glslMod(pos.y, period) - c<T>(2.5),
                       glslMod(pos.z, period) - c<T>(2.5)};
    // s is at least 0.5; at t = 5 pi, sin = 0 gives s = 0.75, and cos = -1 gives the triangle a
    // half-length of 0.05.
    const T s = std::max(c<T>(0.5), (std::sin(t) * c<T>(0.5) + c<T>(0.5)) * c<T>(1.5));
    const T tri = sdTriPrism(q, Vec2<T>{s, std::cos(t) * c<T>(0.5) + c<T>(0.55)});
    const T hex =
        sdHexPrism(q, Vec2<T>{c<T>(1.5) - s, c<T>(1) - std::cos(t) * c<T>(0.5) + c<T>(0.5)});
    // The cos t weight is 0 at odd multiples of pi, leaving only the triangle, and 1 at even ones,
    // leaving the hexagon (at 6 pi: corner distance 1.5 - 0.75 = 0.75, half-length 1).
    return mix(tri, hex, std::cos(t) * c<T>(0.5) + c<T>(0.5));
}

template <typename T>
Vec3<T> normal(Vec3<T> pos, T t) {
    // Central differences with a step of 0.001 on each axis take six de calls; normalising makes
    // the gradient's scale irrelevant.
    const T e = c<T>(0.001);
    const Vec3<T> ex{e, 0, 0};
    const Vec3<T> ey{0, e, 0};
    const Vec3<T> ez{0, 0, e};
    return normalize(Vec3<T>{de(pos + ex, t) - de(pos - ex, t), de(pos + ey, t) - de(pos - ey, t),
                             de(pos + ez, t) - de(pos - ez, t)});
}

template <typename T>
Vec3<T> finalColour(T vol, Vec3<T> spec, Vec2<T> uv, T t) {
    // Glow rises faster than the step sum: vol = 80 gives 80^1.5 * 0.0008, about 0.57, in red
    // only.
    const T glow = std::pow(vol, c<T>(1.5)) * c<T>(0.0008);
    const T ambient = c<T>(0.05);
    Vec3<T> col = Vec3<T>{glow, 0, 0} + spec * c<T>(0.8) + Vec3<T>{ambient, ambient, ambient};

    // w rises from 0 at t = 1 to 0.9 at t = 1.9, so the scanlines keep only a tenth of their depth
    // from then on; each channel uses its own line frequency.
    const T w = std::min(c<T>(0.9), std::max(c<T>(0), t - c<T>(1)));
    col.x *= mix(std::sin(uv.y * c<T>(100) * (t - c<T>(1))), c<T>(1), w);
    col.y *= mix(std::sin(uv.y * c<T>(200) * (t - c<T>(1))), c<T>(1), w);
    col.z *= mix(std::sin(uv.y * c<T>(300) * (t - c<T>(1))), c<T>(1), w);

    const T dx = uv.x - c<T>(0.5);
    const T dy = uv.y - c<T>(0.5);
    // Vignette: 1 at the centre and 0.5 in each corner (dx = dy = 0.5).
    col = col * std::max(c<T>(0), c<T>(1) - (dx * dx + dy * dy));
    // Fades in from t = 1 to 2 and out from 76 to 77 s; at 76.5 s the colour is halved.
    col = col * std::min(c<T>(1), std::max(c<T>(0), t - c<T>(1)));
    col = col * std::max(c<T>(0), std::min(c<T>(1), c<T>(77) - t));
    return col * c<T>(1.25);
}

template <typename T>
Vec2<T> viewUv(Vec2<T> fragCoord, Vec2<T> resolution) {
    return {fragCoord.x / resolution.x, fragCoord.y / resolution.y};
}

template <typename T>
Vec2<T> viewCoord(Vec2<T> uv, Vec2<T> resolution) {
    Vec2<T> coord{uv.x * c<T>(2) - c<T>(1), uv.y * c<T>(2) - c<T>(1)};
    coord.y *= resolution.y / resolution.x;
    return coord;
}

template <typename T>
MarchResult<T> march(Vec2<T> coord, T t) {
    // The view turns about the (1, 1, 1) diagonal only from 14.5 s on, and starts at angle 0 so
    // the view does not jump.
    const T angle = t >= c<T>(14.5) ? std::sin((t - c<T>(14.5)) * c<T>(0.6)) : c<T>(0);
    const Mat3<T> rotview = rotmat(normalize(Vec3<T>{1, 1, 1}), angle);

    // fov widens from 0.05 at t = 0 to its cap of 0.8 at t = 3.75.
    const T fov = std::min(t * c<T>(0.2) + c<T>(0.05), c<T>(0.8));
    const Vec3<T> from{std::cos(t) * c<T>(2), std::sin(t * c<T>(0.5)) * c<T>(10), t * c<T>(5)};
    Vec3<T> dir = normalize(Vec3<T>{coord.x * fov, coord.y * fov, c<T>(1)}) * rotview;

    const Vec3<T> light1 =
        normalize(Vec3<T>{std::cos(t), std::sin(t * c<T>(3)) * c<T>(0.5), std::sin(t)});
    const Vec3<T> light2 =
        normalize(Vec3<T>{std::cos(t), std::sin(t * c<T>(3)) * c<T>(0.5), -std::sin(t)});
    const Vec3<T> lightcol1{c<T>(0.6), 0, 0};
    const Vec3<T> lightcol2{c<T>(1), 0, 0};

    T totdist = 0;
    T glassfade = 1;
    T vol = 0;
    Vec3<T> spec{0, 0, 0};
    T ref = 0;
    RayLog log;

    for (int i = 0; i < 80; ++i) {
        // Each sample point turns dir about z by t, while dir itself stays unturned for the
        // refraction steps.
        const Vec3<T> p = from + rotateZ(t, dir) * totdist;
        const T d = de(p, t);
        const T distfade = std::exp(c<T>(-1.8) * std::pow(totdist / c<T>(80), c<T>(1.5)));
        const T intens = std::min(distfade, glassfade);

        // ref is 1 inside glass and 0 outside, so each crossing is taken once; leaving refracts
        // with the inverse ratio only when the ray meets the surface steeply, with a cosine below
        // -0.5.
        if (d > 0 && ref > c<T>(0.5)) {
            ref = 0;
            const Vec3<T> n = normal(p, t);
            if (dot(dir, n) < c<T>(-0.5)) {
                dir = normalize(refract(dir, n, c<T>(1) / c<T>(0.87)));
                ++log.refractions;
            }
            const Vec3<T> refl = reflect(dir, n);
            spec = spec + lightcol1 * highlight(refl, light1) * intens * c<T>(0.8);
            spec = spec + lightcol2 * highlight(refl, light2) * intens * c<T>(0.8);
            ++log.exits;
        }
        // Each entry halves glassfade, so after two entries intens is at most 0.25 for the rest of
        // the march.
        if (d < 0 && ref < c<T>(0.05)) {
            ref = 1;
            const Vec3<T> n = normal(p, t);
            if (dot(dir, n) < c<T>(-0.05)) {
                dir = normalize(refract(dir, n, c<T>(0.87)));
                ++log.refractions;
            }
            const Vec3<T> refl = reflect(dir, n);
            glassfade *= c<T>(0.5);
            spec = spec + lightcol1 * highlight(refl, light1) * intens;
            spec = spec + lightcol2 * highlight(refl, light2) * intens;
            log.startsInGlass = log.startsInGlass || i == 0;
            ++log.entries;
        }

        // Steps at least 0.005 so the ray crosses surfaces and d can turn negative inside glass.
        totdist += std::max(c<T>(0.005), std::abs(d));
        log.steps = i + 1;
        // The break comes before vol is added, so the step past 80 units adds no glow, though
        // log.steps still counts it.
        if (totdist > c<T>(80)) {
            break;
        }
        vol += intens;
    }
    return {vol, spec, log};
}

template <typename T>
Shade<T> shade(Vec2<T> fragCoord, Vec2<T> resolution, T t) {
    const Vec2<T> uv = viewUv(fragCoord, resolution);
    const MarchResult<T> ray = march(viewCoord(uv, resolution), t);
    return {finalColour(ray.vol, ray.spec, uv, t), ray.log};
}

template float de<float>(Vec3<float>, float);
template double de<double>(Vec3<double>, double);
template Vec3<float> normal<float>(Vec3<float>, float);
template Vec3<double> normal<double>(Vec3<double>, double);
template Vec3<float> finalColour<float>(float, Vec3<float>, Vec2<float>, float);
template Vec3<double> finalColour<double>(double, Vec3<double>, Vec2<double>, double);
template Vec2<float> viewUv<float>(Vec2<float>, Vec2<float>);
template Vec2<double> viewUv<double>(Vec2<double>, Vec2<double>);
template Vec2<float> viewCoord<float>(Vec2<float>, Vec2<float>);
template Vec2<double> viewCoord<double>(Vec2<double>, Vec2<double>);
template MarchResult<float> march<float>(Vec2<float>, float);
template MarchResult<double> march<double>(Vec2<double>, double);
template Shade<float> shade<float>(Vec2<float>, Vec2<float>, float);
template Shade<double> shade<double>(Vec2<double>, Vec2<double>, double);

}  // namespace tunnel

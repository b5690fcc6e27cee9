/*
 * A single-precision CPU model of a ray-marched scene that the render tests compare against the
 * GPU pass. map gives the distance and material id of a cell repeated every 2 units. castRay
 * marches a ray through map, and calcNormal and calcAO both sample map near the hit.
 * cameraPosition picks one of four camera paths by T, and cameraRay builds a ray from it.
 * sceneColour shades and fogs the march result, and pixel chains these steps, then applies gamma,
 * scanlines and vignette.
 */
#include "LatticeModel.h"

#include <algorithm>
#include <cmath>

namespace lattice {
namespace {

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(float s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 operator+(float s, Vec3 a) {
    return {s + a.x, s + a.y, s + a.z};
}

float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
Vec3 normalize(Vec3 a) {
    return (1.0f / length(a)) * a;
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 abs(Vec3 a) {
    return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
}
Vec3 reflect(Vec3 i, Vec3 n) {
    return i - (2.0f * dot(n, i)) * n;
}
Vec3 sin(Vec3 a) {
    return {std::sin(a.x), std::sin(a.y), std::sin(a.z)};
}

// Floored, as GLSL defines it: never negative for a positive y.
float mod(float x, float y) {
    // With y = 2, x = -0.5 gives -0.5 - 2 * floor(-0.25) = 1.5, where std::fmod would give -0.5.
    return x - y * std::floor(x / y);
}
float mix(float x, float y, float a) {
    return x * (1.0f - a) + y * a;
}
float clamp01(float x) {
    return std::min(std::max(x, 0.0f), 1.0f);
}
Vec3 clamp01(Vec3 a) {
    return {clamp01(a.x), clamp01(a.y), clamp01(a.z)};
}

float sdSphere(Vec3 p, float s) {
    return length(p) - s;
}

float sdHexPrism(Vec3 p, float hx, float hy) {
    const Vec3 a = abs(p);
    // The larger of the overshoot along z and the overshoot of the hexagonal cross-section gives a
    // bound on the distance, not always the exact distance.
    return std::max(a.z - hy, std::max(a.x + 0.57735f * a.y, 1.1547f * a.y) - hx);
}

float sdTriPrism(Vec3 p, float hx, float hy) {
    const Vec3 a = abs(p);
    return std::max(a.z - hy, std::max(0.866025f * a.x + 0.5f * p.y, -p.y) - 0.5f * hx);
}

float opS(float d1, float d2) {
    // Subtraction: the result is the d1 shape with the d2 shape carved out, since max keeps only
    // points outside d2.
    return std::max(-d2, d1);
}

}  // namespace

Sample map(Vec3 pos, float T) {
    // Folds space into a 2-unit cell centred on the origin, e.g. pos.x = 3.2 gives mod 1.2 and q.x
    // = 0.2.
    const Vec3 q = {mod(pos.x, 2.0f) - 1.0f, mod(pos.y, 2.0f) - 1.0f, mod(pos.z, 2.0f) - 1.0f};
    // With sin(T) = 1, S is 1.5; with sin(T) = -1, the term is 0 and is clamped up to 0.5.
    const float S = std::max(0.5f, 1.5f * (0.5f * std::sin(T) + 0.5f));
    const float W = 0.5f * std::cos(T) + 0.5f;
    const float tri = sdTriPrism(q, 0.25f * S, 0.25f * (0.5f * std::cos(T) + 0.55f));
    const float hex = sdHexPrism(q, 0.25f * (1.5f - S), 0.25f * (1.5f - 0.5f * std::cos(T)));
    // W = 0 (cos T = -1) gives the pure triangular prism, and W = 1 gives the pure hexagonal one.
    const float jewel = mix(tri, hex, W);
    const float hole = mix(sdSphere(q, 1.0f), sdHexPrism(q, 1.0f, 0.1f), W);
    const float sheet = opS(sdHexPrism(q, 2.5f, 0.05f), hole);
    // A tie goes to the jewel (id 1); only a strictly closer sheet yields id 10.
    if (sheet < jewel) {
        return {sheet, 10.0f};
    }
    return {jewel, 1.0f};
}

March castRay(Vec3 ro, Vec3 rd, float T) {
    const float tmax = 20.0f;
    const float precis = 0.001f;
    float t = 0.0f;
    // h starts above precis so the first iteration does not stop at once.
    float h = 2.0f * precis;
    float id = -1.0f;
    for (int i = 0; i < 60; ++i) {
        // Skipping rather than breaking turns the remaining iterations into no-ops, with the same
        // result as stopping.
        if (std::fabs(h) < precis || t > tmax) {
            continue;
        }
        // t advances before sampling, so the first sample is taken at t = 0.002.
        t += h;
        const Sample s = map(ro + t * rd, T);
        h = s.d;
        id = s.id;
    }
    // False both past the far limit and when all 60 steps ran out with |h| still at or above
    // precis.
    const bool converged = std::fabs(h) < precis && !(t > tmax);
    // A miss keeps its t, which sceneColour still uses for fog, but gets id -1 so no shading is
    // done.
    if (t > tmax) {
        id = -1.0f;
    }
    return {t, id, converged};
}

Vec3 calcNormal(Vec3 pos, float T) {
    const float e = 0.001f;
    // Central differences over 2e; the common factor 1/(2e) is dropped because normalize removes
    // scale.
    const Vec3 n = {map(pos + Vec3{e, 0, 0}, T).d - map(pos - Vec3{e, 0, 0}, T).d,
                    map(pos + Vec3{0, e, 0}, T).d - map(pos - Vec3{0, e, 0}, T).d,
                    map(pos + Vec3{0, 0, e}, T).d - map(pos - Vec3{0, 0, e}, T).d};
    return normalize(n);
}

float calcAO(Vec3 pos, Vec3 nor, float T) {
    float occ = 0.0f;
    float weight = 1.0f;
    for (int i = 0; i < 5; ++i) {
        // Probes at 0.01, 0.06, 0.11, 0.16 and 0.21 along the normal, with weights 1, 0.75, 0.5625
        // and so on; each adds how far the scene is closer than the probe offset.
        const float hr = 0.01f + 0.05f * static_cast<float>(i);
        const float dd = map(pos + hr * nor, T).d;
        occ += (hr - dd) * weight;
        weight *= 0.75f;
    }
    return clamp01(1.0f - 4.0f * occ);
}

Vec3 cameraPosition(float T) {
    // Four paths split at 31, 36.5 and 49 s; each bound belongs to the later path.
    if (T < 31.0f) {
        const float x = 0.5f * std::sin(T) + 0.5f + 2.5f;
        return {x, x, T};
    }
    if (T < 36.5f) {
        return {5.0f * std::sin(0.25f * T), 6.0f * std::cos(0.25f * T), 10.0f};
    }
    const float angle = 0.1f * T + 3.0f;
    if (T < 49.0f) {
        return {3.2f * std::cos(angle), 1.0f, 0.5f + 3.2f * std::sin(angle)};
    }
    return {-0.5f + 3.2f * std::cos(angle), 2.0f, 0.5f + 3.2f * std::sin(angle)};
}

Ray cameraRay(float T, float px, float py) {
    const Vec3 ro = cameraPosition(T);
    const Vec3 cw = normalize(Vec3{0, 0, 0} - ro);
    const Vec3 cp = {std::sin(T), std::cos(T), 0.0f};
    const Vec3 cu = normalize(cross(cw, cp));
    const Vec3 cv = normalize(cross(cu, cw));
    // The factor 2.5 on cw sets the field of view; a larger value gives a narrower view.
    return {ro, normalize(px * cu + py * cv + 2.5f * cw)};
}

Vec3 sceneColour(const Ray& ray, const March& march, float T) {
    Vec3 col = {0, 0, 0};
    // The test against -0.5 separates the -1 miss id from the hit ids 1 and 10.
    if (march.id > -0.5f) {
        const Vec3 pos = ray.ro + march.t * ray.rd;
        const Vec3 nor = calcNormal(pos, T);
        // The jewel is pure red; the sheet (id 10) gets 0.6 + 0.4 * sin(9 * (0.05, 0.08, 0.10)).
        const Vec3 base =
            march.id < 2.0f
                ? Vec3{1, 0, 0}
                : 0.6f + 0.4f * sin(Vec3{0.05f, 0.08f, 0.10f} *
                                    Vec3{march.id - 1.0f, march.id - 1.0f, march.id - 1.0f});
        const float ao = calcAO(pos, nor, T);
        const Vec3 lig = normalize(Vec3{-0.6f, 0.7f, -0.5f});
        const float amb = clamp01(0.5f + 0.5f * nor.y);
        const float dif = clamp01(dot(nor, lig));
        const float bac =
            clamp01(dot(nor, normalize(Vec3{-lig.x, 0.0f, -lig.z}))) * clamp01(1.0f - pos.y);
        const Vec3 brdf = ao * ((0.20f * amb) * Vec3{0.10f, 0.11f, 0.13f}) +
                          ao * ((0.20f * bac) * Vec3{0.15f, 0.15f, 0.15f}) +
                          (1.20f * dif) * Vec3{1.00f, 0.90f, 0.70f};
        const float spe = std::pow(clamp01(dot(reflect(ray.rd, nor), lig)), 16.0f);
        const float fre = ao * std::pow(clamp01(1.0f + dot(nor, ray.rd)), 2.0f);
        col = base * brdf + spe * base + (0.2f * fre) * (0.5f + 0.5f * base);
    }
    // Fog: t = 10 scales the colour by exp(-1), about 0.37.
    return clamp01(std::exp(-0.01f * (march.t * march.t)) * col);
}

Vec3 scanlineFactor(float uvY, float T) {
    // Each channel varies between 0.8 and 1.0; at T = 1 every sine argument is 0, so the factor is
    // a flat 0.9.
    return 0.9f + 0.1f * sin(Vec3{uvY * 100.0f * (T - 1.0f), uvY * 200.0f * (T - 1.0f),
                                  uvY * 300.0f * (T - 1.0f)});
}

float vignetteFactor(float uvX, float uvY) {
    const float cx = uvX - 0.5f;
    const float cy = uvY - 0.5f;
    // The factor is 1 at the centre and 0.5 at a corner, where cx = cy = -0.5.
    return std::max(0.0f, 1.0f - (cx * cx + cy * cy));
}

Pixel pixel(float T, int x, int y, int width, int height, float dx, float dy) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Samples pixel centres; px is stretched by the aspect ratio so that py alone spans -1 to 1.
    const float uvX = (static_cast<float>(x) + 0.5f) / w;
    const float uvY = (static_cast<float>(y) + 0.5f) / h;
    const float px = (2.0f * uvX - 1.0f) * (w / h) + dx;
    const float py = 2.0f * uvY - 1.0f + dy;
    const Ray ray = cameraRay(T, px, py);
    const March march = castRay(ray.ro, ray.rd, T);
    const Vec3 col = sceneColour(ray, march, T);
    // Gamma is applied before the scanline and vignette factors, which the scanline test divides
    // back out.
    const Vec3 gamma = {std::sqrt(col.x), std::sqrt(col.y), std::sqrt(col.z)};
    return {vignetteFactor(uvX, uvY) * (scanlineFactor(uvY, T) * gamma), march};
}

}  // namespace lattice

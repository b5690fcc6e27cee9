// Jewel lattice: perforated plates every 2 units along z with a morphing red
// prism floating in each cell's hole, seen by a rolling camera aimed at the
// origin. No version directive: GLSL 1.10, so every literal is a float.

uniform float iGlobalTime;
uniform vec4 iResolution;

float sdSphere(vec3 p, float s) {
    return length(p) - s;
}

float sdHexPrism(vec3 p, vec2 h) {
    vec3 a = abs(p);
    return max(a.z - h.y, max(a.x + 0.57735 * a.y, 1.1547 * a.y) - h.x);
}

// The inner term uses the signed p.y: the triangle points up.
float sdTriPrism(vec3 p, vec2 h) {
    vec3 a = abs(p);
    return max(a.z - h.y, max(0.866025 * a.x + 0.5 * p.y, -p.y) - 0.5 * h.x);
}

// d1 with d2 cut out of it.
float opS(float d1, float d2) {
    return max(-d2, d1);
}

// x: distance bound, y: material id (1 jewel, 10 sheet).
vec2 map(vec3 pos) {
    float T = iGlobalTime;
    vec3 q = mod(pos, 2.0) - 1.0;
    float S = max(0.5, 1.5 * (0.5 * sin(T) + 0.5));
    float W = 0.5 * cos(T) + 0.5;

    float tri = sdTriPrism(q, 0.25 * vec2(S, 0.5 * cos(T) + 0.55));
    float hex = sdHexPrism(q, 0.25 * vec2(1.5 - S, 1.5 - 0.5 * cos(T)));
    float jewel = mix(tri, hex, W);

    float hole = mix(sdSphere(q, 1.0), sdHexPrism(q, vec2(1.0, 0.1)), W);
    float sheet = opS(sdHexPrism(q, vec2(2.5, 0.05)), hole);

    // A tie goes to the jewel.
    if (sheet < jewel) {
        return vec2(sheet, 10.0);
    }
    return vec2(jewel, 1.0);
}

// x: distance along the ray, y: material id, -1 past the far limit.
// At most 60 iterations. Once converged or past the limit a ray would only skip
// the rest, so it leaves the loop: llvmpipe then stops as soon as every ray of
// its SIMD group has, instead of running all 60 for them.
vec2 castRay(vec3 ro, vec3 rd) {
    float tmax = 20.0;
    float precis = 0.001;
    float t = 0.0;
    float h = 2.0 * precis;
    float id = -1.0;
    for (int i = 0; i < 60; i++) {
        if (abs(h) < precis || t > tmax) {
            break;
        }
        t += h;
        vec2 res = map(ro + t * rd);
        h = res.x;
        id = res.y;
    }
    if (t > tmax) {
        id = -1.0;
    }
    return vec2(t, id);
}

vec3 calcNormal(vec3 pos) {
    vec3 e = vec3(0.001, 0.0, 0.0);
    vec3 nor = vec3(map(pos + e.xyy).x - map(pos - e.xyy).x,
                    map(pos + e.yxy).x - map(pos - e.yxy).x,
                    map(pos + e.yyx).x - map(pos - e.yyx).x);
    return normalize(nor);
}

float calcAO(vec3 pos, vec3 nor) {
    float occ = 0.0;
    float weight = 1.0;
    for (int i = 0; i < 5; i++) {
        float hr = 0.01 + 0.05 * float(i);
        float dd = map(pos + hr * nor).x;
        occ += (hr - dd) * weight;
        weight *= 0.75;
    }
    return clamp(1.0 - 4.0 * occ, 0.0, 1.0);
}

vec3 baseColour(float id) {
    if (id < 2.0) {
        return vec3(1.0, 0.0, 0.0);
    }
    return 0.6 + 0.4 * sin(vec3(0.05, 0.08, 0.10) * (id - 1.0));
}

vec3 shade(vec3 ro, vec3 rd, float t, float id) {
    vec3 pos = ro + t * rd;
    vec3 nor = calcNormal(pos);
    vec3 base = baseColour(id);
    float ao = calcAO(pos, nor);

    vec3 lig = normalize(vec3(-0.6, 0.7, -0.5));
    float amb = clamp(0.5 + 0.5 * nor.y, 0.0, 1.0);
    float dif = clamp(dot(nor, lig), 0.0, 1.0);
    // Horizontal opposite of the light, fading out between y = 0 and y = 1.
    float bac = clamp(dot(nor, normalize(vec3(-lig.x, 0.0, -lig.z))), 0.0, 1.0) *
                clamp(1.0 - pos.y, 0.0, 1.0);

    vec3 brdf = 0.20 * amb * vec3(0.10, 0.11, 0.13) * ao +
                0.20 * bac * vec3(0.15, 0.15, 0.15) * ao +
                1.20 * dif * vec3(1.00, 0.90, 0.70);
    float spe = pow(clamp(dot(reflect(rd, nor), lig), 0.0, 1.0), 16.0);
    float fre = ao * pow(clamp(1.0 + dot(nor, rd), 0.0, 1.0), 2.0);

    return base * brdf + base * spe + 0.2 * fre * (0.5 + 0.5 * base);
}

// Each bound is strict, so a time on a bound belongs to the later path.
vec3 cameraPosition(float T) {
    if (T < 31.0) {
        float x = 0.5 * sin(T) + 0.5 + 2.5;
        return vec3(x, x, T);
    }
    if (T < 36.5) {
        return vec3(5.0 * sin(0.25 * T), 6.0 * cos(0.25 * T), 10.0);
    }
    if (T < 49.0) {
        return vec3(3.2 * cos(0.1 * T + 3.0), 1.0, 0.5 + 3.2 * sin(0.1 * T + 3.0));
    }
    return vec3(-0.5 + 3.2 * cos(0.1 * T + 3.0), 2.0, 0.5 + 3.2 * sin(0.1 * T + 3.0));
}

// The scene's colour at a window position, gamma included, before the terms
// that belong to the pixel's place in the window.
vec3 sceneColour(vec2 fragCoord) {
    float T = iGlobalTime;
    vec2 uv = fragCoord / iResolution.xy;
    vec2 p = 2.0 * uv - 1.0;
    p.x *= iResolution.x / iResolution.y;

    vec3 ro = cameraPosition(T);
    vec3 ta = vec3(0.0, 0.0, 0.0);
    vec3 cw = normalize(ta - ro);
    // The up hint turns about z, so the picture rolls.
    vec3 cp = vec3(sin(T), cos(T), 0.0);
    vec3 cu = normalize(cross(cw, cp));
    vec3 cv = normalize(cross(cu, cw));
    vec3 rd = normalize(p.x * cu + p.y * cv + 2.5 * cw);

    vec2 res = castRay(ro, rd);
    float t = res.x;
    vec3 col = vec3(0.0, 0.0, 0.0);
    if (res.y > -0.5) {
        col = shade(ro, rd, t, res.y);
    }
    col = clamp(col * exp(-0.01 * (t * t)), 0.0, 1.0);

    return sqrt(col);
}

// Scanlines and vignette. They depend on the pixel's place, so they are
// applied at the window's size also when the scene is drawn smaller.
vec3 finish(vec3 col, vec2 uv) {
    float T = iGlobalTime;
    col *= 0.9 + 0.1 * sin(uv.y * vec3(100.0, 200.0, 300.0) * (T - 1.0));
    return col * max(0.0, 1.0 - dot(uv - 0.5, uv - 0.5));
}

// The exact picture. The reduced and bring-up variants of this stage define
// SCENE_VARIANT and bring main functions of their own.
#ifndef SCENE_VARIANT
void main() {
    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    gl_FragColor = vec4(finish(sceneColour(gl_FragCoord.xy), uv), 1.0);
}
#endif

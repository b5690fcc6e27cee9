// Glass-prism tunnel. No version directive: this is GLSL 1.10, which turns no
// integer into a float, so every literal carries its decimal point. Built
// after timeline::stageHead, which defines the fades' times.

uniform float iGlobalTime;
uniform vec4 iResolution;

const vec3 lightcol1 = vec3(0.6, 0.0, 0.0);
const vec3 lightcol2 = vec3(1.0, 0.0, 0.0);

const float maxdist = 80.0;

// Turns a row vector by angle a about the unit axis k (used as v * rotmat).
mat3 rotmat(vec3 k, float a) {
    float c = cos(a);
    float s = sin(a);
    float x = k.x;
    float y = k.y;
    float z = k.z;
    return mat3(
        c + (1.0 - c) * x * x, (1.0 - c) * x * y - s * z, (1.0 - c) * x * z + s * y,
        (1.0 - c) * x * y + s * z, c + (1.0 - c) * y * y, (1.0 - c) * y * z - s * x,
        (1.0 - c) * x * z - s * y, (1.0 - c) * y * z + s * x, c + (1.0 - c) * z * z);
}

vec3 rotateZ(float a, vec3 v) {
    return vec3(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a), v.z);
}

float sdHexPrism(vec3 p, vec2 h) {
    vec3 q = abs(p);
    return max(q.z - h.y, max(q.x + 0.57735 * q.y, 1.1547 * q.y) - h.x);
}

// The second term uses the signed p.y: the apex points up.
float sdTriPrism(vec3 p, vec2 h) {
    vec3 q = abs(p);
    return max(q.z - h.y, max(0.866025 * q.x + 0.5 * p.y, -p.y) - 0.5 * h.x);
}

float time;

float de(vec3 pos) {
    float t = time;
    float z = pos.z;
    if (t < 14.5) {
        pos.x += (sin(t * 0.5 * z * 0.05) * 0.5 + 0.5) * max(0.0, min(0.5, 14.5 - t)) / 0.5 * 2.0;
    } else if (t > 46.0 && t < 64.0) {
        pos.x += (sin((t - 46.0) * 0.1 * z * 0.1) * 0.5 + 0.5) * 3.0;
    } else if (t > 64.0) {
        // The phase counts from 46 s here too.
        pos.x += (sin((t - 46.0) * 0.1 * z * 0.05) * 0.5 + 0.5) * 5.0;
    }

    vec3 q = mod(pos, 5.0) - 2.5;

    float s = max(0.5, (sin(t) * 0.5 + 0.5) * 1.5);
    float tri = sdTriPrism(q, vec2(s, cos(t) * 0.5 + 0.55));
    float hex = sdHexPrism(q, vec2(1.5 - s, 1.0 - cos(t) * 0.5 + 0.5));
    return mix(tri, hex, cos(t) * 0.5 + 0.5);
}

// Unscaled central differences: only the direction matters.
vec3 normal(vec3 pos) {
    vec3 e = vec3(0.001, 0.0, 0.0);
    return normalize(vec3(de(pos + e.xyy) - de(pos - e.xyy),
                          de(pos + e.yxy) - de(pos - e.yxy),
                          de(pos + e.yyx) - de(pos - e.yyx)));
}

// The end of an iteration; false once the ray's march is over.
bool advance(inout float totdist, inout float vol, inout int steps, float d, float intens) {
    // Inside glass as outside, the step is the distance's magnitude.
    totdist += max(0.005, abs(d));
    if (totdist > maxdist) {
        return false;
    }
    vol += intens;
    steps++;
    return steps < 80;
}

// The scene's colour at a window position: the glow, the highlights and the
// ambient, before the terms that belong to the pixel's place in the window.
vec3 sceneColour(vec2 fragCoord) {
    time = iGlobalTime;
    float t = time;

    float angle = 0.0;
    if (t >= 14.5) {
        angle = sin((t - 14.5) * 0.6);
    }
    mat3 rotview = rotmat(normalize(vec3(1.0, 1.0, 1.0)), angle);

    vec2 uv = fragCoord / iResolution.xy;
    vec2 coord = uv * 2.0 - vec2(1.0, 1.0);
    coord.y *= iResolution.y / iResolution.x;

    float fov = min(t * 0.2 + 0.05, 0.8);
    vec3 from = vec3(cos(t) * 2.0, sin(t * 0.5) * 10.0, t * 5.0);
    vec3 dir = normalize(vec3(coord.x * fov, coord.y * fov, 1.0)) * rotview;

    vec3 light1 = normalize(vec3(cos(t), sin(t * 3.0) * 0.5, sin(t)));
    vec3 light2 = normalize(vec3(cos(t), sin(t * 3.0) * 0.5, -sin(t)));

    float totdist = 0.0;
    float glassfade = 1.0;
    float vol = 0.0;
    vec3 spec = vec3(0.0, 0.0, 0.0);
    float ref = 0.0;

    // The 80 iterations of each ray, regrouped for SIMD rasterisers: in one
    // loop a group of rays pays for the costly crossing, with its normal, in
    // nearly every iteration, as some ray of the group crosses in most of them.
    // Here each ray leaves the inner loop of plain iterations at its next
    // crossing, and the crossing runs once for all the rays waiting at one.
    int steps = 0;
    bool marching = true;
    for (int round = 0; round < 81; round++) {
        vec3 p;
        float d;
        float intens;
        bool leaving = false;
        bool entering = false;
        for (int k = 0; k < 80; k++) {
            if (!marching) {
                break;
            }
            // Always from the camera: a turned dir swings the whole ray.
            p = from + totdist * rotateZ(t, dir);
            d = de(p);
            float distfade = exp(-1.8 * pow(totdist / maxdist, 1.5));
            intens = min(distfade, glassfade);
            leaving = d > 0.0 && ref > 0.5;
            entering = d < 0.0 && ref < 0.05;
            if (leaving || entering) {
                break;
            }
            marching = advance(totdist, vol, steps, d, intens);
        }
        if (!marching) {
            break;
        }

        if (leaving) {
            ref = 0.0;
            vec3 n = normal(p);
            // Refract only well below the critical angle of 1/0.87.
            if (dot(dir, n) < -0.5) {
                dir = normalize(refract(dir, n, 1.0 / 0.87));
            }
            vec3 refl = reflect(dir, n);
            spec += lightcol1 * pow(max(dot(refl, light1), 0.0), 40.0) * intens * 0.8;
            spec += lightcol2 * pow(max(dot(refl, light2), 0.0), 40.0) * intens * 0.8;
        }
        if (entering) {
            ref = 1.0;
            vec3 n = normal(p);
            if (dot(dir, n) < -0.05) {
                dir = normalize(refract(dir, n, 0.87));
            }
            vec3 refl = reflect(dir, n);
            glassfade *= 0.5;
            spec += lightcol1 * pow(max(dot(refl, light1), 0.0), 40.0) * intens;
            spec += lightcol2 * pow(max(dot(refl, light2), 0.0), 40.0) * intens;
        }
        if (leaving || entering) {
            marching = advance(totdist, vol, steps, d, intens);
        }
    }

    vol = pow(vol, 1.5) * 0.0008;
    return vec3(vol, 0.0, 0.0) + spec * 0.8 + vec3(0.05, 0.05, 0.05);
}

// Scanlines, vignette and fades. They depend on the pixel's place, so they are
// applied at the window's size also when the scene is drawn smaller. The
// fades' times come from the timeline, in the head before this text; the
// scanlines settle as the fade in begins.
vec3 finish(vec3 col, vec2 uv) {
    float t = iGlobalTime;
    float risen = t - fadeInStart;
    vec3 scan = vec3(sin(uv.y * 100.0 * risen),
                     sin(uv.y * 200.0 * risen),
                     sin(uv.y * 300.0 * risen));
    col *= mix(scan, vec3(1.0, 1.0, 1.0), min(0.9, max(0.0, risen)));

    vec2 dist = uv - vec2(0.5, 0.5);
    col *= max(0.0, 1.0 - dot(dist, dist));

    col *= clamp(risen / (fadeInEnd - fadeInStart), 0.0, 1.0);
    col *= clamp((fadeOutEnd - t) / (fadeOutEnd - fadeOutStart), 0.0, 1.0);
    return col * 1.25;
}

// The exact picture. The reduced and bring-up variants of this stage define
// SCENE_VARIANT and bring main functions of their own.
#ifndef SCENE_VARIANT
void main() {
    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    gl_FragColor = vec4(finish(sceneColour(gl_FragCoord.xy), uv), 1.0);
}
#endif

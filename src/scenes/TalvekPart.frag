// Glass-prism tunnel. No version directive: this is GLSL 1.10, which turns no
// integer into a float, so every literal carries its decimal point.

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

float sdHexPrism(vec3 p, vec2 h) {
    vec3 q = abs(p);
    return max(q.z - h.y, max(q.x + 0.57735 * q.y, 1.1547 * q.y) - h.x);
}

// The second term uses the signed p.y: the apex points up.
float sdTriPrism(vec3 p, vec2 h) {
    vec3 q = abs(p);
    return max(q.z - h.y, max(0.866025 * q.x + 0.5 * p.y, -p.y) - 0.5 * h.x);
}

// Everything below that depends on the time alone, set once per pixel by
// setTime: the same expressions as in place, so the same values, without
// recomputing their sines and cosines at every evaluation of de.
float time;
float cosTime;
float sinTime;
vec2 triSize;
vec2 hexSize;
float morph;

void setTime(float t) {
    time = t;
    cosTime = cos(t);
    sinTime = sin(t);

    float s = max(0.5, (sinTime * 0.5 + 0.5) * 1.5);
    triSize = vec2(s, cosTime * 0.5 + 0.55);
    hexSize = vec2(1.5 - s, 1.0 - cosTime * 0.5 + 0.5);
    morph = cosTime * 0.5 + 0.5;
}

vec3 rotateZ(vec3 v) {
    return vec3(v.x * cosTime - v.y * sinTime, v.x * sinTime + v.y * cosTime, v.z);
}

// The shift de adds to x at depth z, written as in place: the compiler then
// rounds it the same way, and the glass magnifies any other rounding.
float sway(float z) {
    float t = time;
    if (t < 14.5) {
        return (sin(t * 0.5 * z * 0.05) * 0.5 + 0.5) * max(0.0, min(0.5, 14.5 - t)) / 0.5 * 2.0;
    } else if (t > 46.0 && t < 64.0) {
        return (sin((t - 46.0) * 0.1 * z * 0.1) * 0.5 + 0.5) * 3.0;
    } else if (t > 64.0) {
        // The phase counts from 46 s here too.
        return (sin((t - 46.0) * 0.1 * z * 0.05) * 0.5 + 0.5) * 5.0;
    }
    return 0.0;
}

// de with the shift for pos.z given: the normal's four samples that keep z
// share the shift of the point itself.
float deShifted(vec3 pos, float shift) {
    pos.x += shift;
    vec3 q = mod(pos, 5.0) - 2.5;
    float tri = sdTriPrism(q, triSize);
    float hex = sdHexPrism(q, hexSize);
    return mix(tri, hex, morph);
}

float de(vec3 pos) {
    return deShifted(pos, sway(pos.z));
}

// Unscaled central differences: only the direction matters. shift is sway(pos.z).
vec3 normal(vec3 pos, float shift) {
    vec3 e = vec3(0.001, 0.0, 0.0);
    return normalize(vec3(deShifted(pos + e.xyy, shift) - deShifted(pos - e.xyy, shift),
                          deShifted(pos + e.yxy, shift) - deShifted(pos - e.yxy, shift),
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

void main() {
    setTime(iGlobalTime);
    float t = time;

    float angle = 0.0;
    if (t >= 14.5) {
        angle = sin((t - 14.5) * 0.6);
    }
    mat3 rotview = rotmat(normalize(vec3(1.0, 1.0, 1.0)), angle);

    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    vec2 coord = uv * 2.0 - vec2(1.0, 1.0);
    coord.y *= iResolution.y / iResolution.x;

    float fov = min(t * 0.2 + 0.05, 0.8);
    vec3 from = vec3(cos(t) * 2.0, sin(t * 0.5) * 10.0, t * 5.0);
    vec3 dir = normalize(vec3(coord.x * fov, coord.y * fov, 1.0)) * rotview;
    // dir rolled about z; it changes only where dir does.
    vec3 rolled = rotateZ(dir);

    vec3 light1 = normalize(vec3(cos(t), sin(t * 3.0) * 0.5, sin(t)));
    vec3 light2 = normalize(vec3(cos(t), sin(t * 3.0) * 0.5, -sin(t)));

    float totdist = 0.0;
    float glassfade = 1.0;
    float vol = 0.0;
    vec3 spec = vec3(0.0, 0.0, 0.0);
    float ref = 0.0;

    // The 80 iterations of each ray, regrouped: llvmpipe runs a branch's body
    // whenever the SIMD group reaches it, taken or not, but leaves a loop once
    // every ray has. So the plain iterations run in an inner loop that each ray
    // leaves at its next crossing, and the costly crossing, with its normal,
    // runs once for all the rays waiting at one, not in every iteration.
    int steps = 0;
    bool marching = true;
    for (int round = 0; round < 81; round++) {
        vec3 p;
        float shift;
        float d;
        float intens;
        bool leaving = false;
        bool entering = false;
        for (int k = 0; k < 80; k++) {
            if (!marching) {
                break;
            }
            // Always from the camera: a turned dir swings the whole ray.
            p = from + totdist * rolled;
            shift = sway(p.z);
            d = deShifted(p, shift);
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

        // Leaving and entering glass share one normal.
        if (leaving || entering) {
            vec3 n = normal(p, shift);
            // Leaving refracts only well below the critical angle of 1/0.87.
            float bendBelow = leaving ? -0.5 : -0.05;
            float ratio = leaving ? 1.0 / 0.87 : 0.87;
            float weight = leaving ? 0.8 : 1.0;
            if (dot(dir, n) < bendBelow) {
                dir = normalize(refract(dir, n, ratio));
                rolled = rotateZ(dir);
            }
            vec3 refl = reflect(dir, n);
            spec += lightcol1 * pow(max(dot(refl, light1), 0.0), 40.0) * intens * weight;
            spec += lightcol2 * pow(max(dot(refl, light2), 0.0), 40.0) * intens * weight;
            if (entering) {
                glassfade *= 0.5;
            }
            ref = leaving ? 0.0 : 1.0;
            marching = advance(totdist, vol, steps, d, intens);
        }
    }

    vol = pow(vol, 1.5) * 0.0008;
    vec3 col = vec3(vol, 0.0, 0.0) + spec * 0.8 + vec3(0.05, 0.05, 0.05);

    vec3 scan = vec3(sin(uv.y * 100.0 * (t - 1.0)),
                     sin(uv.y * 200.0 * (t - 1.0)),
                     sin(uv.y * 300.0 * (t - 1.0)));
    col *= mix(scan, vec3(1.0, 1.0, 1.0), min(0.9, max(0.0, t - 1.0)));

    vec2 dist = uv - vec2(0.5, 0.5);
    col *= max(0.0, 1.0 - dot(dist, dist));

    col *= min(1.0, max(0.0, t - 1.0));
    col *= max(0.0, min(1.0, 77.0 - t));
    col *= 1.25;

    gl_FragColor = vec4(col, 1.0);
}

// Appended to a scene's stage to draw the window's picture from the scene
// drawn at a reduced size, after WidenRows.glsl has widened its rows: the
// columns are interpolated with the same cubic (Catmull-Rom) filter, which
// keeps edges sharper than a linear one, and the scene's finishing terms are
// then applied at the window's own size.

uniform sampler2D iWidenedScene;
uniform float iReducedHeight;

// The texel l rows above the one at or below uv, read unfiltered at a fixed
// offset from uv.
vec3 texel(vec2 uv, float l) {
    return texture2D(iWidenedScene, uv + vec2(0.0, (l - 0.5) / iReducedHeight)).rgb;
}

void main() {
    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    vec4 w = cubicWeights(fract(uv.y * iReducedHeight - 0.5));
    vec3 scene = texel(uv, -1.0) * w.x + texel(uv, 0.0) * w.y + texel(uv, 1.0) * w.z +
                 texel(uv, 2.0) * w.w;
    gl_FragColor = vec4(finish(scene, uv), 1.0);
}

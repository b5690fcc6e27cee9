// The first half of bringing a reduced picture up to the window's size: each
// row is widened to the window's width with the cubic filter, into a target
// as wide as the window and as high as the reduced picture. BringUp.glsl does
// the columns. Two passes of four texel reads cost a software rasteriser far
// less than one of sixteen; the reads are the cost.

uniform sampler2D iReducedScene;
uniform vec2 iReducedSize;
uniform vec4 iResolution;

// The texel k columns right of the one at or left of uv.
vec3 texel(vec2 uv, float k) {
    return texture2D(iReducedScene, uv + vec2((k - 0.5) / iReducedSize.x, 0.0)).rgb;
}

void main() {
    vec2 uv = gl_FragCoord.xy / vec2(iResolution.x, iReducedSize.y);
    vec4 w = cubicWeights(fract(uv.x * iReducedSize.x - 0.5));
    gl_FragColor = vec4(texel(uv, -1.0) * w.x + texel(uv, 0.0) * w.y + texel(uv, 1.0) * w.z +
                            texel(uv, 2.0) * w.w,
                        1.0);
}

// The weights of a cubic (Catmull-Rom) filter for the four texels around a
// point at fraction f of the way from the second to the third.
vec4 cubicWeights(float f) {
    return vec4(f * (-0.5 + f * (1.0 - 0.5 * f)), 1.0 + f * f * (-2.5 + 1.5 * f),
                f * (0.5 + f * (2.0 - 1.5 * f)), f * f * (-0.5 + 0.5 * f));
}

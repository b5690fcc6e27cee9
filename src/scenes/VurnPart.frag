uniform float iGlobalTime;
uniform vec4 iResolution;

void main() {
    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    gl_FragColor = vec4(uv, 0.5 + 0.5 * cos(iGlobalTime), 1.0);
}

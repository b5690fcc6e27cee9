uniform float iGlobalTime;
uniform vec4 iResolution;

void main() {
    vec2 uv = gl_FragCoord.xy / iResolution.xy;
    gl_FragColor = vec4(0.5 + 0.5 * sin(iGlobalTime), uv, 1.0);
}

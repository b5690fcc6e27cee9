// Appended to a scene's stage to draw the window's picture at a reduced size,
// finishing terms and all, in one pass: for a window whose own system brings
// it up to its size (a page's canvas shown at its CSS size). Each pixel takes
// the scene's colour, and the finishing terms, of the window position its
// centre stands for.

uniform vec2 iWindowScale;

void main() {
    vec2 window = gl_FragCoord.xy * iWindowScale;
    gl_FragColor = vec4(finish(sceneColour(window), window / iResolution.xy), 1.0);
}

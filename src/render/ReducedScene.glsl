// Appended to a scene's stage to draw the scene alone at a reduced size. Each
// pixel takes the scene's colour at the window position its centre stands
// for, so the reduced picture samples the window's picture evenly.

uniform vec2 iWindowScale;

void main() {
    gl_FragColor = vec4(sceneColour(gl_FragCoord.xy * iWindowScale), 1.0);
}

#version 330
// The bar's vertices come in window pixels, y down from the top edge.
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec4 colour;
uniform vec2 windowSize;
out vec4 vertexColour;

void main() {
    gl_Position = vec4(pixel.x / windowSize.x * 2.0 - 1.0, 1.0 - pixel.y / windowSize.y * 2.0, 0.0, 1.0);
    vertexColour = colour;
}

#version 330
in vec4 vertexColour;
out vec4 fragColour;

void main() {
    fragColour = vertexColour;
}

/*
 * Holds the GLSL 330 vertex stage, which passes the attribute-0 position straight to gl_Position.
 */
#include "render/VertexStage.h"

const char* const vertexStageSource =
    "#version 330\n"
    " layout( location = 0 ) in vec4 Position; void main() { gl_Position = Position; }";

#pragma once

// What goes before the text of a fragment stage that has no version line, in
// the GLSL dialect this build targets: nothing for desktop OpenGL, which takes
// such a stage as GLSL 1.10; the version, precisions and the colour output for
// OpenGL ES 3.0 (WebGL 2), FragmentHeadEs.glsl.
extern const char fragmentStageHead[];

// What the shaders need of the GL in that dialect, for the words of a failure:
// "OpenGL 3.3 or newer", or "WebGL 2".
extern const char graphicsRequirement[];

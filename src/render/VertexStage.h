#pragma once

// The vertex stage every program shares: the quad's clip-space positions pass
// through. Its text is VertexStage.vert, compiled in.
extern const char vertexStageSource[];

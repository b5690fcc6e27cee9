#pragma once

// The vertex stage every program shares: the quad's clip-space positions pass through.
extern const char* const vertexStageSource;

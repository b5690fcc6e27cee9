#pragma once

// The programmable stages in pipeline order; they index a program's shader slots.
enum class ShaderStage { vertex, tessellationControl, tessellationEvaluation, geometry, fragment };

constexpr int shaderStageCount = 5;

#pragma once

// The programmable stages a program has, in pipeline order; they index its shader slots.
enum class ShaderStage { vertex, fragment };

constexpr int shaderStageCount = 2;

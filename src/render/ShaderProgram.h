#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render/ShaderStage.h"

// A GL program linked from the shared vertex stage and one scene's fragment
// stage, with the locations of the two uniforms every scene declares.
class ShaderProgram {
public:
    ShaderProgram() = default;
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Both return false when the GL reports a failure; infoLog() then holds its log.
    bool compile(ShaderStage stage, const char* source);
    bool link();
    void bind();
    const std::string& infoLog() const { return log_; }

    std::uint32_t programObject = 0;
    std::array<std::uint32_t, shaderStageCount> shaders{};
    std::int32_t resolutionLocation = -1;
    std::int32_t timeLocation = -1;

private:
    std::string log_;
};

// Compiles the shared vertex stage and a scene's fragment stage and links them.
// On failure `error` names the scene, the step that failed and the GL log.
bool buildSceneProgram(ShaderProgram& program, const char* fragmentSource, const char* sceneName,
                       std::string& error);

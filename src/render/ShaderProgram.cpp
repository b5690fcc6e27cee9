/*
 * Compiles GL shader stages into per-stage slots, links every slot that holds a shader, and turns
 * GL logs into one-line reports. A fragment source without its own version line gets the dialect's
 * head in front of it. buildSceneProgram runs the vertex compile, the fragment compile and the
 * link in that order, stops at the first failure, and turns it into a sentence for the user.
 */
#include "render/ShaderProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/ShaderDialect.h"
#include "render/VertexStage.h"

namespace {

// Indexed by the ShaderStage value, so vertex maps to slot 0 and fragment to slot 1.
constexpr GLenum glShaderTypes[shaderStageCount] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};

// GL logs span several lines; the report must stay on one.
std::string oneLine(std::string text) {
    // For example, "0:3: bad token\n0:5: no main\n" becomes "0:3: bad token 0:5: no main".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.empty() ? "no log given" : text;
}

template <typename GetLength, typename GetLog>
std::string readLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL_INFO_LOG_LENGTH counts the terminator and may be 0; keeping at least one byte leaves
    // data() writable and the string terminated.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return oneLine(text.data());
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    for (std::uint32_t shader : shaders) {
        glDeleteShader(shader);
    }
    glDeleteProgram(programObject);
}

bool ShaderProgram::compile(ShaderStage stage, const char* source) {
    const int slot = static_cast<int>(stage);
    const GLuint shader = glCreateShader(glShaderTypes[slot]);
    // The shader is stored before the status check, so the destructor still deletes a shader that
    // failed to compile.
    shaders[slot] = shader;
    // A source counts as versioned only when its very first characters are #version; the head and
    // the source are passed as two null-terminated strings that the GL joins.
    const bool headed = stage == ShaderStage::fragment && *fragmentStageHead != '\0' &&
                        std::strncmp(source, "#version", 8) != 0;
    const char* const texts[] = {fragmentStageHead, source};
    glShaderSource(shader, headed ? 2 : 1, headed ? texts : &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        log_ = readLog(shader, glGetShaderiv, glGetShaderInfoLog);
        return false;
    }
    return true;
}

bool ShaderProgram::link() {
    programObject = glCreateProgram();
    for (std::uint32_t shader : shaders) {
        if (shader != 0) {
            glAttachShader(programObject, shader);
        }
    }
    glLinkProgram(programObject);
    resolutionLocation = glGetUniformLocation(programObject, "iResolution");
    timeLocation = glGetUniformLocation(programObject, "iGlobalTime");
    GLint status = GL_FALSE;
    glGetProgramiv(programObject, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        log_ = readLog(programObject, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    return true;
}

void ShaderProgram::bind() {
    glUseProgram(programObject);
}

bool buildSceneProgram(ShaderProgram& program, const char* fragmentSource, const char* sceneName,
                       std::string& error) {
    const char* failedStep = nullptr;
    if (!program.compile(ShaderStage::vertex, vertexStageSource)) {
        failedStep = "vertex stage does not compile";
    } else if (!program.compile(ShaderStage::fragment, fragmentSource)) {
        failedStep = "fragment stage does not compile";
    } else if (!program.link()) {
        failedStep = "program does not link";
    }
    if (failedStep) {
        // For example: the X scene's program does not link: <log> (the demo needs WebGL 2).
        error = std::string("the ") + sceneName + " scene's " + failedStep + ": " +
                program.infoLog() + " (the demo needs " + graphicsRequirement + ")";
        return false;
    }
    return true;
}

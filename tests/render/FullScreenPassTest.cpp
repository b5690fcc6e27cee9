/*
 * Tests for the full-screen pass that every scene draws with, covering the renderer's pass, its
 * resize handler, its vertex stage and the ShaderProgram built around a fragment stage. Each test
 * starts from a target that has just been cleared to zero with blending off, so any non-zero byte
 * read back came from the pass. Programs are built through buildSceneProgram, and the tests check
 * what reaches the shader, the GL state left behind, the cleanup of the GL objects and the
 * one-line error messages for broken stages.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "GlTest.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/VertexStage.h"

namespace {

class FullScreenPassTest : public GlTest<40, 30> {
protected:
    // Returns early when the base setup failed fatally, so no GL call runs without a context.
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The z and w of the resolution are kept at 0, because uniformProbe adds them to
        // gl_FragCoord.x and expects them to add nothing.
        gl().renderer().resolution = {width, height, 0, 0};
        gl().target().bind();
        // Clearing to zero makes an undrawn pixel read as 0, which the coverage and viewport
        // checks below depend on.
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Uses EXPECT rather than ASSERT because a helper that returns a value cannot use ASSERT. A
    // failed build is still reported with its error, and the program is returned anyway.
    static std::unique_ptr<ShaderProgram> build(const char* fragmentSource) {
        auto program = std::make_unique<ShaderProgram>();
        std::string error;
        EXPECT_TRUE(buildSceneProgram(*program, fragmentSource, "test", error)) << error;
        return program;
    }
};

const char* const constantColour = R"(
uniform float iGlobalTime;
uniform vec4 iResolution;
void main() { gl_FragColor = vec4(0.25, 0.25, 0.25, 0.25); }
)";

// With additive blending, each time a pixel is covered it gains 0.25 × 255 ≈ 64 in every channel,
// alpha included. A pixel that is missed stays 0 and one covered twice reaches 128, so any count
// other than one shows up.
TEST_F(FullScreenPassTest, DrawsEveryPixelExactlyOnce) {
    auto program = build(constantColour);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    gl().renderer().drawPass(*program, 0.0f);
    const std::vector<std::uint8_t> pixels = gl().readPixels();
    int wrong = 0;
    for (std::uint8_t value : pixels) {
        wrong += value != 64;  // 0.25 once; twice would be 128, never 0
    }
    EXPECT_EQ(wrong, 0);
}

// Writes the uniforms and the pixel position into the colour, in 8-bit steps.
const char* const uniformProbe = R"(
uniform float iGlobalTime;
uniform vec4 iResolution;
void main() {
    gl_FragColor = vec4(iResolution.x / 255.0, iResolution.y / 255.0,
                        (iResolution.z + iResolution.w + gl_FragCoord.x) / 255.0,
                        iGlobalTime / 255.0);
}
)";

// Samples every 7th row and every 3rd column. Each value is divided by 255, so the framebuffer
// stores it back as a whole byte: the time 25.5 becomes 0.1 and reads back as 25 or 26, hence the
// tolerance of 0.5.
TEST_F(FullScreenPassTest, ShaderReceivesResolutionTimeAndPixelCentres) {
    auto program = build(uniformProbe);
    gl().renderer().drawPass(*program, 25.5f);
    const std::vector<std::uint8_t> pixels = gl().readPixels();
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 3) {
            // The readback is RGBA and row-major from the bottom row, so pixel (x, y) starts at
            // byte (y × width + x) × 4.
            const std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            EXPECT_EQ(pixel[0], width);
            EXPECT_EQ(pixel[1], height);
            // Pixel centre x + 0.5, rounded by the framebuffer; z and w are 0.
            EXPECT_NEAR(pixel[2], x + 0.5, 0.5);
            EXPECT_NEAR(pixel[3], 25.5, 0.5);
        }
    }
    // Reads the uniforms back from the program object itself, so the test checks the values
    // drawPass set and not only the rounded colours.
    std::array<float, 4> resolution{};
    glGetUniformfv(program->programObject, program->resolutionLocation, resolution.data());
    EXPECT_EQ(resolution, (std::array<float, 4>{width, height, 0, 0}));
    float seconds = -1;
    glGetUniformfv(program->programObject, program->timeLocation, &seconds);
    EXPECT_EQ(seconds, 25.5f);
}

// After windowResized(20, 10), the pixel at column 19 of row 5 lies inside the new viewport and
// its red is 20 / 255 → 20. Column 20 and row 10 lie outside it and keep the cleared 0.
TEST_F(FullScreenPassTest, ResizeHandlerUpdatesTheNextPassAndTheViewport) {
    auto program = build(uniformProbe);
    gl().renderer().windowResized(20, 10);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 20, 10}));
    gl().renderer().drawPass(*program, 0.0f);
    std::array<float, 4> resolution{};
    glGetUniformfv(program->programObject, program->resolutionLocation, resolution.data());
    EXPECT_EQ(resolution, (std::array<float, 4>{20, 10, 0, 0}));
    // Only the new viewport was drawn.
    const std::vector<std::uint8_t> pixels = gl().readPixels();
    EXPECT_EQ(pixels[(5 * width + 19) * 4], 20);
    EXPECT_EQ(pixels[(5 * width + 20) * 4], 0);
    EXPECT_EQ(pixels[(10 * width + 5) * 4], 0);
}

// The scenes' vertex stage reads one attribute, at location 0; the pass feeds
// that one from its buffer and leaves every other attribute off.
TEST_F(FullScreenPassTest, QuadFeedsTheVertexStageOnAttributeZeroOnly) {
    // Asserts exactly one active attribute before querying index 0, so the name read next is that
    // attribute's.
    auto program = build(constantColour);
    GLint attributes = 0;
    glGetProgramiv(program->programObject, GL_ACTIVE_ATTRIBUTES, &attributes);
    ASSERT_EQ(attributes, 1);
    char name[32] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveAttrib(program->programObject, 0, sizeof name, nullptr, &size, &type, name);
    EXPECT_EQ(glGetAttribLocation(program->programObject, name), 0);

    // Inspects the renderer's own vertex array: only attribute 0 may be enabled, and it must be
    // sourced from the renderer's vertexBuffer.
    glBindVertexArray(gl().renderer().vertexArray);
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    for (GLuint attribute = 0; attribute < static_cast<GLuint>(maxAttributes); ++attribute) {
        GLint enabled = GL_FALSE;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, attribute == 0 ? GL_TRUE : GL_FALSE) << "attribute " << attribute;
    }
    GLint buffer = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    EXPECT_EQ(static_cast<std::uint32_t>(buffer), gl().renderer().vertexBuffer);
    glBindVertexArray(0);
}

// The vertex stage hands every position on as it came, w included; the quad's
// corners then span the viewport, as DrawsEveryPixelExactlyOnce shows.
TEST_F(FullScreenPassTest, VertexStagePassesPositionsThroughUnchanged) {
    // Captures gl_Position with transform feedback, so the vertex stage is linked without any
    // fragment stage.
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const char* const source = vertexStageSource;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    const char* captured = "gl_Position";
    glTransformFeedbackVaryings(program, 1, &captured, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    // Three points of four floats each, some with w other than 1, so a stage that rebuilt w or
    // scaled the positions would fail the comparison.
    const std::array<float, 12> positions = {-1, -1, 0, 1, 0.25f, -0.5f, 0.75f, 2, 3, 4, -5, 0.5f};
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof positions, positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers[1]);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, sizeof positions, nullptr, GL_STATIC_READ);
    glUseProgram(program);
    // Rasterizer discard keeps the points off the target; only the feedback buffer is written.
    glEnable(GL_RASTERIZER_DISCARD);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 3);
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    std::array<float, 12> passed{};
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, sizeof passed, passed.data());
    EXPECT_EQ(passed, positions);

    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    glDeleteShader(shader);
}

// The last bind follows a glUseProgram(0) made outside the class, so the test requires bind to
// take effect even then.
TEST_F(FullScreenPassTest, BindMakesTheProgramTheCurrentOne) {
    auto a = build(constantColour);
    auto b = build(uniformProbe);
    const auto current = [] {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return static_cast<std::uint32_t>(program);
    };
    a->bind();
    EXPECT_EQ(current(), a->programObject);
    b->bind();
    EXPECT_EQ(current(), b->programObject);
    EXPECT_NE(a->programObject, b->programObject);
    glUseProgram(0);
    b->bind();
    EXPECT_EQ(current(), b->programObject);
    glUseProgram(0);
}

// Reads the attached shaders before the reset, because after deletion they can no longer be
// queried through the program.
TEST_F(FullScreenPassTest, DestructorDeletesShadersAndProgram) {
    auto program = build(constantColour);
    const std::uint32_t linked = program->programObject;
    // Room for more than it should have, so that an extra one would show.
    GLuint attached[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(linked, 8, &count, attached);
    ASSERT_EQ(count, 2) << "the vertex and the fragment stage";
    program.reset();
    for (GLsizei i = 0; i < count; ++i) {
        EXPECT_FALSE(glIsShader(attached[i])) << "shader " << attached[i];
    }
    EXPECT_FALSE(glIsProgram(linked));
}

// The name becomes the test's suffix, and failure is the phrase the error must contain.
struct BrokenStage {
    const char* name;
    const char* fragmentSource;
    const char* failure;
};

class BrokenStageTest : public FullScreenPassTest,
                        public ::testing::WithParamInterface<BrokenStage> {};

// The message must begin with the scene's name, contain the step's phrase and the driver log's
// word "error", and hold no newline.
TEST_P(BrokenStageTest, SaysInOneLineWhichSceneAndStepFailedWithTheLog) {
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(buildSceneProgram(program, GetParam().fragmentSource, "probe", error));
    // rfind with position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(error.rfind("the probe scene's ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().failure), std::string::npos) << error;
    EXPECT_NE(error.find("error"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The third case compiles, since it has no syntax error, but has no main, so only the link step
// can fail.
INSTANTIATE_TEST_SUITE_P(
    Stages, BrokenStageTest,
    ::testing::Values(BrokenStage{"FragmentSyntax", "void main() { gl_FragColor = vec4(1) }",
                                  "fragment stage does not compile"},
                      // 1.10 converts no integer to float.
                      BrokenStage{"IntegerToFloat",
                                  "void main() { float x = 1; gl_FragColor = vec4(x); }",
                                  "fragment stage does not compile"},
                      BrokenStage{"NoMain",
                                  "uniform float iGlobalTime; float f() { return iGlobalTime; }",
                                  "program does not link"}),
    [](const auto& info) { return std::string(info.param.name); });

// A driver older than 3.3 must refuse the stage, so the demo can say what it needs.
TEST(VertexStage, AsksForGlsl330) {
    // Checked as a prefix, so the version directive stays the very first line, as GLSL requires.
    EXPECT_EQ(std::string(vertexStageSource).rfind("#version 330\n", 0), 0u);
}

}  // namespace

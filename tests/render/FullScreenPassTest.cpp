#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "GlTest.h"
#include "app/InputHandlers.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/VertexStage.h"

namespace {

class FullScreenPassTest : public GlTest<40, 30> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        gl().renderer().resolution = {width, height, 0, 0};
        gl().target().bind();
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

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

TEST_F(FullScreenPassTest, ShaderReceivesResolutionTimeAndPixelCentres) {
    auto program = build(uniformProbe);
    gl().renderer().drawPass(*program, 25.5f);
    const std::vector<std::uint8_t> pixels = gl().readPixels();
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 3) {
            const std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            EXPECT_EQ(pixel[0], width);
            EXPECT_EQ(pixel[1], height);
            // Pixel centre x + 0.5, rounded by the framebuffer; z and w are 0.
            EXPECT_NEAR(pixel[2], x + 0.5, 0.5);
            EXPECT_NEAR(pixel[3], 25.5, 0.5);
        }
    }
    std::array<float, 4> resolution{};
    glGetUniformfv(program->programObject, program->resolutionLocation, resolution.data());
    EXPECT_EQ(resolution, (std::array<float, 4>{width, height, 0, 0}));
    float seconds = -1;
    glGetUniformfv(program->programObject, program->timeLocation, &seconds);
    EXPECT_EQ(seconds, 25.5f);
}

TEST_F(FullScreenPassTest, ResizeHandlerUpdatesTheNextPassAndTheViewport) {
    auto program = build(uniformProbe);
    onResize(20, 10);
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

TEST_F(FullScreenPassTest, QuadBufferHoldsTwoTrianglesOnAttributeZeroOnly) {
    const Renderer& renderer = gl().renderer();
    glBindVertexArray(renderer.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.vertexBuffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    ASSERT_EQ(size, 96);
    std::array<float, 24> vertices{};
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 96, vertices.data());
    const std::array<float, 24> quad = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1,
                                        -1, 1,  0, 1, 1, -1, 0, 1, 1,  1, 0, 1};
    EXPECT_EQ(vertices, quad);
    GLint enabled = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_TRUE);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    glBindVertexArray(0);
}

TEST_F(FullScreenPassTest, BindTracksTheLastBoundProgram) {
    auto a = build(constantColour);
    auto b = build(uniformProbe);
    a->bind();
    b->bind();
    EXPECT_FALSE(a->bound);
    EXPECT_TRUE(b->bound);
    EXPECT_EQ(ShaderProgram::lastBound, b.get());
    glUseProgram(0);
    b->bind();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<std::uint32_t>(current), b->programObject);
    EXPECT_FALSE(a->bound);
    b.reset();
    EXPECT_EQ(ShaderProgram::lastBound, nullptr);
}

TEST_F(FullScreenPassTest, DestructorDeletesShadersAndProgram) {
    auto program = build(constantColour);
    const std::uint32_t vertex = program->shaders[0];
    const std::uint32_t fragment = program->shaders[4];
    const std::uint32_t linked = program->programObject;
    EXPECT_EQ(program->shaders[1] + program->shaders[2] + program->shaders[3], 0u);
    program.reset();
    EXPECT_FALSE(glIsShader(vertex));
    EXPECT_FALSE(glIsShader(fragment));
    EXPECT_FALSE(glIsProgram(linked));
}

struct BrokenStage {
    const char* name;
    const char* fragmentSource;
    const char* failure;
};

class BrokenStageTest : public FullScreenPassTest,
                        public ::testing::WithParamInterface<BrokenStage> {};

TEST_P(BrokenStageTest, SaysInOneLineWhichSceneAndStepFailedWithTheLog) {
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(buildSceneProgram(program, GetParam().fragmentSource, "probe", error));
    EXPECT_EQ(error.rfind("the probe scene's ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().failure), std::string::npos) << error;
    EXPECT_NE(error.find("error"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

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

TEST(VertexStage, IsTheVersion330PassThrough) {
    EXPECT_EQ(std::strlen(vertexStageSource), 94u);
    EXPECT_EQ(std::string(vertexStageSource, 13), "#version 330\n");
}

}  // namespace

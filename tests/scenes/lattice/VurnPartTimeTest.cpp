/*
 * Tests through GL how the lattice ScenePart turns demo milliseconds into its time uniform. It
 * reads the uniform back after each render and checks it together with the activations count.
 * enter increments that count, and from the second entry on the time runs 4 s ahead of ms. render
 * alone never changes the count, and rewind resets it. The last test checks that the stage has no
 * #version line and exposes exactly the two expected uniforms.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "GlTest.h"
#include "Timeline.h"
#include "scenes/ScenePart.h"
#include "scenes/SceneStage.h"

namespace {

using VurnPartTimeTest = GlTest<8, 8>;

// The starting value of -1 cannot equal any expected time, so a failed read shows up as a
// mismatch.
float shaderTime(const ScenePart& part) {
    float seconds = -1.0f;
    glGetUniformfv(part.program.programObject, part.program.timeLocation, &seconds);
    return seconds;
}

struct Step {
    bool enters;  // a schedule change or a seek into a row from outside it
    std::uint32_t ms;
    std::uint32_t activations;
    float seconds;
};

// Entry 1 adds no offset, while entries 2 and 3 add 4000 ms: 53000 gives 57.0 and 30000 gives
// 34.0.
TEST_F(VurnPartTimeTest, EveryEntryAfterTheFirstRunsFourSecondsAhead) {
    const Step steps[] = {
        {true, 25500, 1, 25.5f},   // first row starts
        {false, 31000, 1, 31.0f},  // camera path 2 from here on the first entry
        {false, 47599, 1, 47.599f},
        {true, 53000, 2, 57.0f},  // second row starts
        // Added in double before the one rounding: float addition gives 64.0050049.
        {false, 60005, 2, 64.005f},
        {false, 64199, 2, 68.199f},
        {true, 30000, 3, 34.0f},   // a seek back into the first row
        {false, 45000, 3, 49.0f},  // so camera path 4 begins at 45000 ms there
        {false, 26000, 3, 30.0f},  // a seek within the row does not enter
    };
    ScenePart part(timeline::scene("lattice"));
    ASSERT_TRUE(part.init());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ms);
        // Only marked steps call enter, so the 26000 ms seek keeps count 3 and its offset, giving
        // 30.0.
        if (step.enters) {
            part.enter(step.ms);
        }
        part.render(step.ms, gl().renderer());
        EXPECT_EQ(part.activations, step.activations);
        // The comparison is exact, so the uniform must be rounded once from the exact sum, as
        // noted at 60005.
        EXPECT_EQ(shaderTime(part), step.seconds);
    }
}

TEST_F(VurnPartTimeTest, ARewoundPartPlaysItsVisitsAsTheFirstTimeRound) {
    ScenePart part(timeline::scene("lattice"));
    ASSERT_TRUE(part.init());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Rewinding at the start of each pass makes the second pass count from entry 1 again,
        // giving the same 30 and 64.
        part.rewind();
        part.enter(25500);
        part.render(30000, gl().renderer());
        EXPECT_EQ(shaderTime(part), 30.0f);
        part.enter(53000);
        part.render(60000, gl().renderer());
        EXPECT_EQ(shaderTime(part), 64.0f);
    }
    // Two rewinds in a row and no entry must still give no offset: 40000 ms reads as 40.0.
    part.rewind();
    part.rewind();
    part.render(40000, gl().renderer());
    EXPECT_EQ(shaderTime(part), 40.0f);
}

TEST_F(VurnPartTimeTest, RenderBeforeAnyEntryUsesNoOffset) {
    ScenePart part(timeline::scene("lattice"));
    ASSERT_TRUE(part.init());
    part.render(40000, gl().renderer());
    EXPECT_EQ(part.activations, 0u);
    EXPECT_EQ(shaderTime(part), 40.0f);
}

TEST_F(VurnPartTimeTest, StageIsGlsl110WithExactlyTheTwoUniforms) {
    // A stage without a #version line compiles as GLSL 1.10.
    EXPECT_EQ(sceneStage(timeline::scene("lattice"))->find("#version"), std::string::npos);
    ScenePart part(timeline::scene("lattice"));
    ASSERT_TRUE(part.init());
    EXPECT_TRUE(part.initialized);
    const GLuint program = part.program.programObject;
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::set<std::string> names;
    for (GLint i = 0; i < count; ++i) {
        char name[64] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        // Only float and vec4 uniforms get a type suffix, so a uniform of any other type fails the
        // set comparison.
        names.insert(name + std::string(type == GL_FLOAT ? ":float" : "") +
                     std::string(type == GL_FLOAT_VEC4 ? ":vec4" : ""));
    }
    EXPECT_EQ(names, (std::set<std::string>{"iGlobalTime:float", "iResolution:vec4"}));
    EXPECT_GE(part.program.timeLocation, 0);
    EXPECT_GE(part.program.resolutionLocation, 0);
}

}  // namespace

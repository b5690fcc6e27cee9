/*
 * Checks the tunnel part on a real GL context, drawing into the fixture's 48 x 27 offscreen
 * target. It confirms the program links with only the time and resolution uniforms. It checks that
 * render hands over the absolute demo time in seconds together with the target size, and that the
 * conversion from milliseconds stays unsigned. It also checks that entering rows or drawing other
 * times leaves later frames unchanged.
 */
#include <GL/glew.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "Timeline.h"
#include "TunnelFixture.h"

namespace {

using TunnelPartTest = TunnelFixture;

TEST_F(TunnelPartTest, InitLinksAProgramReadingExactlyTheTwoUniforms) {
    EXPECT_TRUE(part->initialized);
    const GLuint program = part->program.programObject;
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // Any other uniform the shader read would make the count differ.
    ASSERT_EQ(count, 2);
    std::array<std::string, 2> names;
    std::array<GLenum, 2> types{};
    for (GLuint i = 0; i < 2; ++i) {
        char name[32] = {};
        GLint size = 0;
        glGetActiveUniform(program, i, sizeof name, nullptr, &size, &types[i], name);
        names[i] = name;
    }
    // Active uniforms come in the driver's order, so iGlobalTime is moved first before the pair is
    // compared.
    if (names[0] != "iGlobalTime") {
        std::swap(names[0], names[1]);
        std::swap(types[0], types[1]);
    }
    EXPECT_EQ(names, (std::array<std::string, 2>{"iGlobalTime", "iResolution"}));
    EXPECT_EQ(types, (std::array<GLenum, 2>{GL_FLOAT, GL_FLOAT_VEC4}));
}

// The first and last millisecond of each of the tunnel's rows, and a time past the music.
std::vector<std::uint32_t> tunnelRowEdges() {
    std::vector<std::uint32_t> edges;
    const std::size_t count = std::size(timeline::rows);
    for (std::size_t i = 0; i < count; ++i) {
        if (timeline::rows[i].scene == "tunnel") {
            edges.push_back(timeline::rows[i].startMs);
            // A tunnel row that ends the timeline adds only its start.
            if (i + 1 < count) {
                edges.push_back(timeline::rows[i + 1].startMs - 1);
            }
        }
    }
    edges.push_back(90123);
    return edges;
}

TEST_F(TunnelPartTest, RenderHandsTheShaderTheDemoTimeItself) {
    // The opening, both returns and the end: no row-relative time, no offset.
    for (const std::uint32_t ms : tunnelRowEdges()) {
        part->render(ms, gl().renderer());
        float seconds = -1.0f;
        glGetUniformfv(part->program.programObject, part->program.timeLocation, &seconds);
        // Expects ms / 1000.0 worked out in double and rounded to float once.
        EXPECT_EQ(seconds, static_cast<float>(ms / 1000.0)) << ms << " ms";
        std::array<float, 4> resolution{};
        glGetUniformfv(part->program.programObject, part->program.resolutionLocation,
                       resolution.data());
        // The z and w components stay 0.
        EXPECT_EQ(resolution, (std::array<float, 4>{width, height, 0, 0}));
    }
}

TEST_F(TunnelPartTest, MillisecondsBecomeSecondsUnsignedAndRoundedOnce) {
    struct Case {
        std::uint32_t ms;
        float seconds;
    };
    // Past 2^31 ms a signed conversion would turn negative.
    for (const Case& c : {Case{0u, 0.0f}, Case{25500u, 25.5f}, Case{2147483648u, 2147483.75f},
                          Case{4294967295u, 4294967.5f}}) {
        // 2147483648 ms is 2147483.648 s, which rounds to the float 2147483.75 where floats are
        // 0.25 apart; 4294967295 ms rounds to 4294967.5, where they are 0.5 apart.
        part->render(c.ms, gl().renderer());
        float seconds = -1.0f;
        glGetUniformfv(part->program.programObject, part->program.timeLocation, &seconds);
        EXPECT_EQ(seconds, c.seconds) << c.ms << " ms";
    }
}

TEST_F(TunnelPartTest, EnteringChangesNothingAndFramesRepeat) {
    // The reference frame, taken before any enter call.
    const std::vector<std::uint8_t> before = frame(50000);
    for (const timeline::Row& row : timeline::rows) {
        if (row.scene == "tunnel") {
            // Calls enter with each tunnel row's start time.
            part->enter(row.startMs);
        }
    }
    EXPECT_EQ(frame(50000), before);
    // Another time in between leaves no trace either.
    frame(12345);
    EXPECT_EQ(frame(50000), before);
}

}  // namespace

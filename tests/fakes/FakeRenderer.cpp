/*
 * Supplies the renderer, the texture target and the time bar painter for the driver tests without
 * drawing anything. Creation, deletion, showing the still, creating the time bar and each bar's
 * text go to the shared log, and largestSide comes from RendererState.
 */
#include "FakePlatform.h"
#include "render/Renderer.h"
#include "render/TextureTarget.h"
#include "render/TimeBarPainter.h"

namespace fake {

RendererState& rendererState() {
    static RendererState state;
    return state;
}

}  // namespace fake

Renderer::Renderer() : reducedTarget_(0), widenedTarget_(0), still_(0) {
    fake::log().push_back("renderer.create");
}

Renderer::~Renderer() {
    fake::log().push_back("renderer.delete");
}

// Only records the size as floats.
void Renderer::windowResized(int width, int height) {
    resolution[0] = static_cast<float>(width);
    resolution[1] = static_cast<float>(height);
}

void Renderer::drawPass(ShaderProgram&, float) {}

void Renderer::drawScene(ShaderProgram&, StageVariants&, float) {}

int Renderer::largestSide() {
    return fake::rendererState().largestSide;
}

void Renderer::showStill() {
    fake::log().push_back("renderer.showStill");
}

TextureTarget::TextureTarget(std::uint32_t internalFormat) : internalFormat_(internalFormat) {}

TextureTarget::~TextureTarget() = default;

ShaderProgram::~ShaderProgram() = default;

TimeBarPainter::TimeBarPainter() {
    fake::log().push_back("renderer.timeBarCreate");
}

TimeBarPainter::~TimeBarPainter() = default;

// Always builds and leaves the error text untouched.
bool TimeBarPainter::build(std::string&) {
    return true;
}

// Logs the bar's text so tests can check what it showed.
void TimeBarPainter::draw(const TimeBarContent& content, int, int) {
    fake::log().push_back("renderer.timeBar " + content.text);
}

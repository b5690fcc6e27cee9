#include "FakePlatform.h"
#include "render/Renderer.h"

Renderer* Renderer::instance = nullptr;

Renderer::Renderer() {
    fake::log().push_back("renderer.create");
    instance = this;
}

Renderer::~Renderer() {
    fake::log().push_back("renderer.delete");
    instance = nullptr;
}

void Renderer::drawPass(ShaderProgram&, float) {}

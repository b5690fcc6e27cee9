#pragma once

#include <cstdint>

#include "platform/web/Page.h"

class Transport;

// What the page's controls and its media session ask (page::Control), as the
// transport's commands: the play control pauses and resumes, back and
// forward step as the arrows do, the slider goes to `ms`.
void applyPageControl(page::Control control, std::uint32_t ms, Transport& transport);

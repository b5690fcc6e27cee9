#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/Demo.h"
#include "app/Settings.h"
#include "app/StartupFailure.h"
#include "scenes/ScenePart.h"

// The presentation as every program plays it: the Demo with its window and
// music, a part for each of the timeline's scenes, and its rows, the last one ending with
// the music.
class Presentation {
public:
    explicit Presentation(const Settings& settings);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    Demo& demo() { return demo_; }

    // Why it cannot play: set once built, or once started.
    const std::optional<StartupFailure>& failure() const { return demo_.failure(); }

private:
    Demo demo_;
    // Made once the Demo has its GL context, and deleted while it still has it.
    std::vector<std::unique_ptr<ScenePart>> scenes_;
};

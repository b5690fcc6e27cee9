/*
 * Stands in for a rendering part in driver tests: each override only appends "name.call" to the
 * shared fake log, so tests compare call order as strings, and init can be made to fail.
 */
#pragma once

#include <string>

#include "FakePlatform.h"
#include "render/Part.h"

// A part that writes every call it receives to the shared fake log.
class RecordingPart : public Part {
public:
    explicit RecordingPart(std::string name, bool initSucceeds = true)
        : name(std::move(name)), initSucceeds(initSucceeds) {}

    bool init() override {
        record("init");
        initialized = initSucceeds;
        return initSucceeds;
    }
    void release() override { record("release"); }
    void enter(std::uint32_t ms) override { record("enter(" + std::to_string(ms) + ")"); }
    void render(std::uint32_t ms, Renderer&) override {
        record("render(" + std::to_string(ms) + ")");
    }
    void leave() override { record("leave"); }
    void rewind() override { record("rewind"); }

private:
    // Entries look like "T.enter(125)" or "L.leave", the form in which the tests build their
    // expected calls.
    void record(const std::string& call) { fake::log().push_back(name + "." + call); }

    std::string name;
    bool initSucceeds;
};

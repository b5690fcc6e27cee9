#pragma once

// How the next scene is drawn. The frame loop decides it for every frame.
struct FramePlan {
    // Of the window's size, per axis: 1 draws the exact picture, less draws
    // the scene smaller and brings it up to the window's size.
    float scale = 1.0f;
    // Draw into the still, the kept picture of a paused frame, instead of the
    // framebuffer bound at the time.
    bool intoStill = false;
    // When rowsEnd > rowsBegin: only these window rows, exactly, into the still.
    int rowsBegin = 0;
    int rowsEnd = 0;
    // Below scale 1: the bound framebuffer is itself of the reduced size, and
    // the window brings it up, so the scene is drawn there finished, in one pass.
    bool broughtUpByWindow = false;
};

#pragma once

// The capture's window layer: a hidden window whose GL context the driver
// draws with. No input ever arrives, swapping shows nothing, and the size
// reported to the driver is the capture's.
namespace capture {

// Before the window opens: the size reported to its size callback.
void setWindowSize(int width, int height);

}  // namespace capture

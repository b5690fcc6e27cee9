#pragma once

#include <optional>
#include <string>

#include "capture/FrameTimes.h"
#include "capture/Options.h"

// A few lines of text that tell one PNG capture from another: the size, the
// frame rate, the scale and supersampling, the times and the music's bytes;
// every process rendering a part of the same capture, whichever shard, makes
// the same text. Kept in the frame folder, it tells
// whether the frames there belong to the capture at hand.
std::string describeCapture(const Options& options, const CaptureRange& range,
                            const std::string& musicFingerprint);

// The music file's length and CRC-32, which do not depend on where it lies.
// Nothing, with `error` set to a short sentence, when it cannot be read.
std::optional<std::string> musicFingerprint(const std::string& path, std::string& error);

// How a description found differs from the wanted one, as "size 64x36 there,
// 32x18 here"; empty when they are the same.
std::string describeDifference(const std::string& there, const std::string& here);

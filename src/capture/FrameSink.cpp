/*
 * Picks the sink by OUT: a name ending in .mp4 or .mkv, in any case, goes to VideoSink and
 * anything else to a PngSink folder, for opening and for the check alike; only PngSink is handed
 * firstFrame, and only its check the range.
 */
#include "capture/FrameSink.h"

#include "capture/PngSink.h"
#include "capture/VideoSink.h"

std::unique_ptr<FrameSink> openFrameSink(const Options& options, const CaptureRange& range,
                                         std::uint64_t firstFrame, std::string& error) {
    if (isVideoPath(options.out)) {
        return VideoSink::open(options, range, error);
    }
    return PngSink::open(options, range, firstFrame, error);
}

std::string nothingWrittenTo(const std::string& out) {
    return "nothing was written to \"" + out + "\"";
}

bool checkFrameSink(const Options& options, const CaptureRange& range, std::string& error) {
    return isVideoPath(options.out) ? VideoSink::check(options, error)
                                    : PngSink::check(options, range, error);
}

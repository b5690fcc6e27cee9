// What WASAPI's stream clock says of a click track, without a picture: plays
// the file given through the WASAPI output and prints, for each whole second
// of the music, the performance counter in seconds when the output first
// said it was heard ("SECOND COUNTER"). The sync bench sets these against
// the clicks its monitor heard.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/Channel.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/WasapiOutput.h"

namespace {

double counterSeconds() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wasapi_clock_report MUSIC.mp3\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<audio::Decoder> decoder = audio::Decoder::open(argv[1], error);
    std::unique_ptr<audio::WasapiOutput> output;
    if (decoder != nullptr) {
        output = audio::WasapiOutput::connect(error);
    }
    audio::Channel channel;
    if (output == nullptr ||
        !output->openStream(decoder->rate(), decoder->channels(), channel, error)) {
        std::fprintf(stderr, "wasapi_clock_report: %s\n", error.c_str());
        return 1;
    }
    channel.playThrough(output.get());
    output->replace([&channel, &decoder] { channel.start(decoder.get()); });
    for (std::uint32_t next = 0; next * 1000 < decoder->lengthMs();) {
        const std::optional<audio::Heard> heard = channel.heard();
        if (!heard) {
            std::fprintf(stderr, "wasapi_clock_report: the output was lost\n");
            return 1;
        }
        if (heard->frames >= std::uint64_t{next} * heard->rate) {
            std::printf("%u %.6f\n", static_cast<unsigned>(next++), counterSeconds());
            std::fflush(stdout);
        }
        // Polled as the program's frames would, at a finer step.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

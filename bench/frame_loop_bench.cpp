// Frames per second of the demo's frame loop with a trivial scene against a
// bare loop of buffer swaps in the same 1280x720 window on the display, and
// against the same pass and swap without the demo's loop around them.
// Usage: frame_loop_bench [MUSIC.mp3 [SECONDS]]; the music must last at least that long.
#include <cstdio>
#include <cstdlib>

#include "FrameLoop.h"

int main(int argc, char** argv) {
    const char* music = argc > 1 ? argv[1] : BENCH_MUSIC;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 8.0;
    if (seconds <= 0.0) {
        std::fprintf(stderr, "frame_loop_bench: SECONDS must be positive\n");
        return 1;
    }
    const auto ms = static_cast<std::uint32_t>(seconds * 1000.0);

    const LoopRates rates = measureLoops(music, ms);
    const LoopRate& demo = rates.demo;
    const LoopRate& bare = rates.bareSwap;
    if (demo.frames == 0 || bare.frames == 0) {
        return 1;
    }
    std::printf("frame loop, 1280x720, %.1f s each\n", seconds);
    std::printf("demo loop, constant scene: %7.1f fps (%ld frames in %.2f s)\n", demo.fps(),
                demo.frames, demo.seconds);
    std::printf("bare swap loop:            %7.1f fps (%ld frames in %.2f s)\n", bare.fps(),
                bare.frames, bare.seconds);
    const LoopRate& pass = rates.passAndSwap;
    std::printf("constant pass + swap:      %7.1f fps (%ld frames in %.2f s)\n", pass.fps(),
                pass.frames, pass.seconds);
    std::printf("demo loop / bare swap:     %7.2f\n", demo.fps() / bare.fps());
    std::printf("demo loop / pass + swap:   %7.2f\n", demo.fps() / pass.fps());
    return 0;
}

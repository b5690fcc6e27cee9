#include "platform/audio/Outputs.h"
#include "platform/audio/SdlOutput.h"

namespace audio {

std::unique_ptr<Output> openBestOutput() {
    return std::make_unique<SdlOutput>();
}

}  // namespace audio

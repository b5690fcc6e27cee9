#include <string>

#include "platform/audio/Outputs.h"
#include "platform/audio/PulseOutput.h"
#include "platform/audio/SdlOutput.h"

namespace audio {

// The sound server tells what it still holds; SDL, for systems without one,
// does not.
std::unique_ptr<Output> openBestOutput() {
    std::string error;
    std::unique_ptr<Output> output = PulseOutput::connect(error);
    if (output == nullptr) {
        output = std::make_unique<SdlOutput>();
    }
    return output;
}

}  // namespace audio

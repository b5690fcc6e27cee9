#include <string>

#include "platform/audio/Outputs.h"
#include "platform/audio/SdlOutput.h"
#include "platform/audio/WasapiOutput.h"

namespace audio {

// WASAPI's stream clock tells what the device has played; SDL's does not.
std::unique_ptr<Output> openBestOutput() {
    std::string error;
    std::unique_ptr<Output> output = WasapiOutput::connect(error);
    if (output == nullptr) {
        output = std::make_unique<SdlOutput>();
    }
    return output;
}

}  // namespace audio

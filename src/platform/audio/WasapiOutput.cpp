#include "platform/audio/WasapiOutput.h"

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/audio/Channel.h"
#include "platform/audio/OutputWarning.h"

namespace audio {

namespace {

// In 100 ns units. What the stream asks the engine to hold: as much as the
// sound server's stream holds on Linux, so a busy machine does not starve it;
// pauses and moves take effect at once anyway.
constexpr REFERENCE_TIME bufferDuration = 1000000;
// A period is 10 ms; a wait this long without the engine's call means the
// stream is stopped, and the thread looks whether it is to end.
constexpr DWORD longestWait = 200;
// A clock that moves a period at a time (wine's does) stands for the moment
// it first showed a value; from there the place heard moves on with the
// counter, but not past a period.

// The performance counter in the clock's units, 100 ns.
std::uint64_t counterNow() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const auto ticks = static_cast<std::uint64_t>(count.QuadPart);
    const auto perSecond = static_cast<std::uint64_t>(frequency.QuadPart);
    // In two parts, so that a machine up for weeks does not overflow.
    return ticks / perSecond * 10000000 + ticks % perSecond * 10000000 / perSecond;
}

std::string describe(HRESULT result) {
    switch (result) {
        case AUDCLNT_E_DEVICE_INVALIDATED:
            return "the device was removed";
        case AUDCLNT_E_SERVICE_NOT_RUNNING:
            return "the Windows audio service is not running";
        case AUDCLNT_E_UNSUPPORTED_FORMAT:
            return "the device does not take the music's format";
        case AUDCLNT_E_DEVICE_IN_USE:
            return "another program holds the device";
        case E_NOTFOUND:
            return "no audio output device";
        default:
            break;
    }
    char code[32];
    std::snprintf(code, sizeof code, "WASAPI error 0x%08lx", static_cast<unsigned long>(result));
    return code;
}

}  // namespace

void WasapiOutput::EventCloser::operator()(void* event) const {
    CloseHandle(event);
}

WasapiOutput::WasapiOutput() = default;

std::unique_ptr<WasapiOutput> WasapiOutput::connect(std::string& error) {
    std::unique_ptr<WasapiOutput> output(new WasapiOutput());
    HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      __uuidof(IMMDeviceEnumerator), output->devices_.putVoid());
    ComPtr<IMMDevice> device;
    if (SUCCEEDED(result)) {
        result = output->devices_->GetDefaultAudioEndpoint(eRender, eConsole, device.put());
    }
    output->wake_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (FAILED(result) || output->wake_ == nullptr) {
        error = FAILED(result) ? describe(result) : "cannot make an event";
        return nullptr;
    }
    output->feeder_ = std::thread(&WasapiOutput::feed, output.get());
    return output;
}

WasapiOutput::~WasapiOutput() {
    if (feeder_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        SetEvent(wake_.get());
        feeder_.join();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    closeStream();
}

bool WasapiOutput::openStream(int rate, int channels, Channel& channel, std::string& error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    closeStream();
    ComPtr<IMMDevice> device;
    HRESULT result = devices_->GetDefaultAudioEndpoint(eRender, eConsole, device.put());
    if (SUCCEEDED(result)) {
        result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client_.putVoid());
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * sizeof(std::int16_t));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // The engine mixes in its own format, floats at its own rate as a rule:
    // it converts the music's samples and rate itself.
    const DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                        AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    if (SUCCEEDED(result)) {
        result = client_->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, bufferDuration, 0, &format,
                                     nullptr);
    }
    UINT32 bufferFrames = 0;
    UINT64 frequency = 0;
    REFERENCE_TIME period = 0;
    if (SUCCEEDED(result)) {
        result = client_->GetBufferSize(&bufferFrames);
    }
    if (SUCCEEDED(result)) {
        result = client_->GetDevicePeriod(&period, nullptr);
    }
    if (SUCCEEDED(result)) {
        result = client_->GetService(__uuidof(IAudioRenderClient), render_.putVoid());
    }
    if (SUCCEEDED(result)) {
        result = client_->GetService(__uuidof(IAudioClock), clock_.putVoid());
    }
    if (SUCCEEDED(result)) {
        result = clock_->GetFrequency(&frequency);
    }
    if (SUCCEEDED(result)) {
        result = client_->SetEventHandle(wake_.get());
    }
    if (FAILED(result) || frequency == 0) {
        error = describe(result);
        closeStream();
        return false;
    }
    channel_ = &channel;
    rate_ = rate;
    channels_ = channels;
    bufferFrames_ = bufferFrames;
    clockFrequency_ = static_cast<double>(frequency);
    period_ = static_cast<double>(period) / 1e7;
    paused_ = false;
    failure_ = 0;
    restart();
    return true;
}

void WasapiOutput::open(int rate, int channels, Channel& channel) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (client_ && rate == rate_ && channels == channels_ && &channel == channel_) {
            return;
        }
    }
    std::string error;
    if (!openStream(rate, channels, channel, error)) {
        warnSilent("no audio output", error);
    }
}

void WasapiOutput::closeStream() {
    if (client_ && failure_ == 0) {
        client_->Stop();
    }
    clock_.reset();
    render_.reset();
    client_.reset();
}

bool WasapiOutput::check(long result) {
    if (FAILED(result) && failure_ == 0) {
        failure_ = result;
    }
    return failure_ == 0;
}

void WasapiOutput::feed() {
    // The engine's call must be answered within a period.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    const ComApartment apartment;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        WaitForSingleObject(wake_.get(), longestWait);
        lock.lock();
        if (client_ && failure_ == 0 && !stopping_) {
            fill();
        }
    }
}

void WasapiOutput::fill() {
    UINT32 padding = 0;
    if (!check(client_->GetCurrentPadding(&padding)) || padding >= bufferFrames_) {
        return;
    }
    const UINT32 frames = bufferFrames_ - padding;
    BYTE* data = nullptr;
    if (!check(render_->GetBuffer(frames, &data))) {
        return;
    }
    channel_->render(reinterpret_cast<std::int16_t*>(data), frames, channels_);
    if (check(render_->ReleaseBuffer(frames, 0))) {
        written_ += frames;
    }
}

void WasapiOutput::restart() {
    if (!check(client_->Stop()) || !check(client_->Reset())) {
        return;
    }
    startFrame_ = channel_->renderedFrames();
    written_ = 0;
    shownSince_.reset();
    // Full before it starts: an empty stream would start with a gap.
    fill();
    if (!paused_) {
        check(client_->Start());
    }
}

void WasapiOutput::setPaused(bool paused) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!client_ || failure_ != 0 || paused == paused_) {
        return;
    }
    paused_ = paused;
    // The clock stood still meanwhile: it moves on from the resume.
    shownSince_.reset();
    check(paused ? client_->Stop() : client_->Start());
}

void WasapiOutput::replace(const std::function<void()>& change) {
    const std::lock_guard<std::mutex> lock(mutex_);
    change();
    if (client_ && failure_ == 0) {
        restart();
    }
}

std::optional<double> WasapiOutput::heardFrames() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!client_) {
        return std::nullopt;
    }
    UINT64 position = 0;
    UINT64 readAt = 0;
    if (failure_ == 0) {
        check(clock_->GetPosition(&position, &readAt));
    }
    if (failure_ != 0) {
        warnSilent("the audio output was lost", describe(failure_));
        closeStream();
        return std::nullopt;
    }
    if (!shownSince_ || position != shownPosition_) {
        shownPosition_ = position;
        shownSince_ = readAt;
    }
    double seconds = static_cast<double>(position) / clockFrequency_;
    if (!paused_) {
        const double since =
            (static_cast<double>(counterNow()) - static_cast<double>(*shownSince_)) / 1e7;
        seconds += std::clamp(since, 0.0, period_);
    }
    // Nothing is heard that was never written.
    const double played = std::min(seconds * rate_, static_cast<double>(written_));
    return static_cast<double>(startFrame_) + played;
}

}  // namespace audio

/*
 * Builds a Decoder for an MP3 file and plays its segments back to back as one timeline. open asks
 * findParts for stretches of differing rate or frame size; with more than one, openParts gives
 * each its own stream and Segment. If that yields nothing, one stream over the whole file is used
 * instead. measured then turns the total frame count into milliseconds, and read and seek share
 * current_ and offset_ as the playing position.
 */
#include "platform/audio/Decoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/MusicLength.h"
#include "platform/audio/MpegStream.h"
#include "platform/audio/PartScan.h"
#include "platform/audio/Segment.h"

namespace audio {

namespace {

// The parts that decoded, with the rate and channel count taken from the first part's stream; zero
// while no part has opened.
struct Segments {
    std::vector<std::unique_ptr<Segment>> list;
    long rate = 0;
    int channels = 0;
};

// One decoder per part, each seeing only its own bytes: mpg123 then counts
// every part's length and positions in its own frames, and reads each part's
// own gapless tag. The first part that decodes sets the output format.
Segments openParts(FileReader file, const std::vector<FilePart>& parts) {
    Segments segments;
    for (const FilePart& part : parts) {
        // first stays true until a segment is kept, so a part that fails, or opens but yields
        // nothing, leaves the next part to set the format again.
        const bool first = segments.list.empty();
        // Parts at the output rate decode straight to int16; any other rate decodes to float32,
        // and Segment is given the output rate alongside.
        const SampleType type =
            first || part.rate == segments.rate ? SampleType::int16 : SampleType::float32;
        std::string ignored;
        std::unique_ptr<MpegStream> stream = MpegStream::open(
            file, part.begin, part.end, part.rate, first ? 0 : segments.channels, type, ignored);
        if (stream == nullptr) {
            continue;
        }
        if (first) {
            segments.rate = stream->rate();
            segments.channels = stream->channels();
        }
        auto segment = std::make_unique<Segment>(std::move(stream), segments.rate);
        // A zero-length segment is dropped, as it would add nothing to the timeline.
        if (segment->ok() && segment->length() > 0) {
            segments.list.push_back(std::move(segment));
        }
    }
    return segments;
}

}  // namespace

Decoder::Decoder(SourceFile file, std::vector<std::unique_ptr<Segment>> segments, int rate,
                 int channels)
    : file_(std::move(file)), segments_(std::move(segments)), rate_(rate), channels_(channels) {
    for (const auto& segment : segments_) {
        lengthFrames_ += segment->length();
    }
}

Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::open(const char* path, std::string& error) {
    SourceFile file = SourceFile::open(path, error);
    if (!file.valid()) {
        return nullptr;
    }
    // A walk through the frame headers first: cheap next to decoding, and
    // mpg123's own sign of a joined file, set during its scan, misses a
    // change of rate that comes after a resync.
    const std::vector<FilePart> parts = findParts(file.reader(), file.size());
    // One part, or none when the scan fails, goes the whole-file way below; so does a file whose
    // parts all failed to open.
    if (parts.size() > 1) {
        Segments segments = openParts(file.reader(), parts);
        if (!segments.list.empty()) {
            return measured(std::unique_ptr<Decoder>(
                                new Decoder(std::move(file), std::move(segments.list),
                                            static_cast<int>(segments.rate), segments.channels)),
                            error);
        }
    }
    // Rate and channels of 0 let the stream take the first frame's format; its error is the one
    // returned.
    std::unique_ptr<MpegStream> whole =
        MpegStream::open(file.reader(), 0, file.size(), 0, 0, SampleType::int16, error);
    if (whole == nullptr) {
        return nullptr;
    }
    const auto rate = static_cast<int>(whole->rate());
    const int channels = whole->channels();
    std::vector<std::unique_ptr<Segment>> single;
    single.push_back(std::make_unique<Segment>(std::move(whole), rate));
    return measured(
        std::unique_ptr<Decoder>(new Decoder(std::move(file), std::move(single), rate, channels)),
        error);
}

std::unique_ptr<Decoder> Decoder::measured(std::unique_ptr<Decoder> decoder, std::string& error) {
    const std::optional<std::uint32_t> ms =
        musicLengthMs(decoder->lengthFrames_, static_cast<std::uint64_t>(decoder->rate_));
    // No value means the length would not fit the 32-bit millisecond count.
    if (!ms) {
        error = "too long: over the 49.7 days the presentation's clock can count";
        return nullptr;
    }
    decoder->lengthMs_ = *ms;
    return decoder;
}

// Earlier segments are read only up to their own end and padded, so each boundary falls at a fixed
// output frame. For example, with lengths 1000 and 500, offset_ 900 and 300 frames asked, 100 come
// from the first segment, current_ moves on, and the second supplies the other 200.
std::size_t Decoder::read(std::int16_t* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t filled = 0;
    while (filled < frames) {
        Segment& segment = *segments_[current_];
        std::int16_t* at = out + filled * channels;
        // The last segment is read without a limit; a short count there is the file's end and is
        // passed back unpadded.
        if (current_ + 1 == segments_.size()) {
            const std::size_t got = segment.read(at, frames - filled);
            offset_ += got;
            return filled + got;
        }
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(frames - filled, segment.length() - offset_));
        const std::size_t got = segment.read(at, wanted);
        // A part that ends early (damage) is made up with silence, so the
        // parts after it keep their times.
        std::fill(at + got * channels, at + wanted * channels, std::int16_t{0});
        filled += wanted;
        offset_ += wanted;
        if (offset_ == segment.length()) {
            ++current_;
            offset_ = 0;
            // The next segment is rewound because an earlier seek may have left it anywhere.
            segments_[current_]->seek(0);
        }
    }
    return filled;
}

// Finds the segment holding the clamped target by running sums of lengths, and lets that segment's
// own seek decide the frame reached. With lengths 1000 and 500, frame 1200 lands in the second at
// 200; frame 1500, the very end, falls to the last segment through the i + 1 test.
std::uint64_t Decoder::seek(std::uint64_t frame) {
    const std::uint64_t target = std::min(frame, lengthFrames_);
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const std::uint64_t length = segments_[i]->length();
        if (target < start + length || i + 1 == segments_.size()) {
            current_ = i;
            offset_ = segments_[i]->seek(target - start);
            return start + offset_;
        }
        start += length;
    }
    // Reached only with no segments, which open never builds.
    return target;
}

}  // namespace audio

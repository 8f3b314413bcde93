/*
 * Turns the raw bytes of an MPEG audio file into clip data without decoding any sound. Parse skips
 * the tag measured by TagLength, reads the frame header found there and uses that frame's length
 * to locate the next header, which must agree with the first. Sample rate, channels and duration
 * come from the first header alone. The functions keep no state.
 */
#include "platform/audio/MpegAudio.h"

#include <cstdint>

namespace Platform::Audio::Mpeg {
namespace {

struct Frame {
    int version = 0; // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    int bitrate = 0; // bits per second
    int frequency = 0;
    int channels = 0;
    std::size_t length = 0; // bytes, header included
};

// Kilobits per second by [row][index]; rows: MPEG1 L1, L2, L3, MPEG2/2.5 L1, L2 and L3.
constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kFrequencies[3] = {44100, 48000, 32000};

std::optional<Frame> ReadHeader(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    // Unsigned bytes are needed here: where plain char is signed, 0xFF would read as -1 and the
    // sync test and shifts would go wrong.
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (b(1) >> 3) & 3;
    const int layerBits = (b(1) >> 1) & 3;
    const int bitrateIndex = b(2) >> 4;
    const int frequencyIndex = (b(2) >> 2) & 3;
    const int padding = (b(2) >> 1) & 1;
    // Refusing these values keeps the table lookups in range and leaves a nonzero bit rate to
    // compute the length from.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || frequencyIndex == 3)
        return std::nullopt;
    Frame f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    // For the bytes FF FB 90 the version is 1, the layer 3 and the bitrate index 9, so row 2 gives
    // 128000 bits per second; at 44100 Hz without padding the frame takes 144 * 128000 / 44100 =
    // 417 bytes.
    const int row = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    f.bitrate = kBitrates[row][bitrateIndex] * 1000;
    f.frequency = kFrequencies[frequencyIndex] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);
    f.channels = (b(3) >> 6) == 3 ? 1 : 2;
    if (f.layer == 1)
        f.length = std::size_t((12 * f.bitrate / f.frequency + padding) * 4);
    else if (f.layer == 3 && f.version != 1)
        f.length = std::size_t(72 * f.bitrate / f.frequency + padding);
    else
        f.length = std::size_t(144 * f.bitrate / f.frequency + padding);
    if (f.length < 4) return std::nullopt;
    return f;
}

// The bytes an ID3v2 tag takes at the start; 0 without one.
std::size_t TagLength(std::string_view bytes) {
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3") return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) {
        const auto c = static_cast<std::uint8_t>(bytes[std::size_t(i)]);
        if (c & 0x80) return std::string_view::npos;
        // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257, which makes a tag of
        // 267 bytes without a footer.
        size = (size << 7) | c;
    }
    const bool footer = static_cast<std::uint8_t>(bytes[5]) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

} // namespace

std::optional<AudioClip> Parse(std::string_view bytes, const std::string& name) {
    const std::size_t start = TagLength(bytes);
    if (start == std::string_view::npos || start >= bytes.size()) return std::nullopt;
    auto first = ReadHeader(bytes, start);
    if (!first) return std::nullopt;
    const std::size_t next = start + first->length;
    if (next < bytes.size()) {
        // A second frame of the same stream, so a stray sync pattern is not taken for audio.
        auto second = ReadHeader(bytes, next);
        // Bit rate and channel count may differ between the two frames without a refusal.
        if (!second || second->version != first->version || second->layer != first->layer ||
            second->frequency != first->frequency)
            return std::nullopt;
    } else if (next > bytes.size()) {
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = name;
    clip.channels = first->channels;
    clip.frequency = first->frequency;
    // The first frame's bit rate stands for the whole stream: 160000 bytes after the tag at 128000
    // bits per second give 10 seconds.
    clip.length = double(bytes.size() - start) * 8.0 / double(first->bitrate);
    return clip;
}

} // namespace Platform::Audio::Mpeg

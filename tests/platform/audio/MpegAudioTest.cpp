// MPEG audio headers to clips: streams of each version and layer, tags, and what is not audio.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/MpegAudio.h"

namespace {

namespace Mpeg = Platform::Audio::Mpeg;

// `count` frames with this header, each `length` bytes long.
std::string Frames(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::size_t length, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string frame(length, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(b1);
        frame[2] = char(b2);
        frame[3] = char(b3);
        out += frame;
    }
    return out;
}

struct StreamCase {
    const char* name;
    std::uint8_t b1, b2, b3;
    std::size_t frameLength;
    int frequency;
    int channels;
    int bitrate;
};

class MpegStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(MpegStreamTest, HeadersGiveRateChannelsAndLength) {
    const auto& c = GetParam();
    const std::string bytes = Frames(c.b1, c.b2, c.b3, c.frameLength, 10);
    auto clip = Mpeg::Parse(bytes, "file:///theme.mp3");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "file:///theme.mp3");
    EXPECT_EQ(clip->frequency, c.frequency);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_DOUBLE_EQ(clip->length, double(bytes.size()) * 8 / c.bitrate);
}

INSTANTIATE_TEST_SUITE_P(Streams, MpegStreamTest, ::testing::Values(
    // MPEG 1 layer III, 128 kbit/s, 44.1 kHz: 144 * 128000 / 44100 = 417 bytes.
    StreamCase{"Mpeg1Layer3Mono", 0xFB, 0x90, 0xC0, 417, 44100, 1, 128000},
    StreamCase{"Mpeg1Layer3Stereo", 0xFB, 0x90, 0x40, 417, 44100, 2, 128000},
    // Padding adds one byte: 48 kHz, 320 kbit/s -> 960 + 1.
    StreamCase{"Mpeg1Layer3Padded", 0xFB, 0xE6, 0x00, 961, 48000, 2, 320000},
    // MPEG 1 layer II, 192 kbit/s, 32 kHz: 144 * 192000 / 32000 = 864.
    StreamCase{"Mpeg1Layer2", 0xFD, 0xA8, 0xC0, 864, 32000, 1, 192000},
    // MPEG 1 layer I, 384 kbit/s, 44.1 kHz: (12 * 384000 / 44100) * 4 = 416.
    StreamCase{"Mpeg1Layer1", 0xFF, 0xC0, 0x00, 416, 44100, 2, 384000},
    // MPEG 2 layer III, 64 kbit/s, 22.05 kHz: 72 * 64000 / 22050 = 208.
    StreamCase{"Mpeg2Layer3", 0xF3, 0x80, 0xC0, 208, 22050, 1, 64000},
    // MPEG 2.5 layer III, 32 kbit/s, 8 kHz: 72 * 32000 / 8000 = 288.
    StreamCase{"Mpeg25Layer3", 0xE3, 0x48, 0xC0, 288, 8000, 1, 32000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MpegAudioTest, AnId3TagBeforeTheFramesIsSkipped) {
    std::string tag = "ID3";
    tag += std::string("\x04\x00\x00", 3);
    tag += std::string("\x00\x00\x01\x00", 4); // 128 bytes, in 7-bit groups
    tag += std::string(128, 'x');
    const std::string frames = Frames(0xFB, 0x90, 0xC0, 417, 3);
    auto clip = Mpeg::Parse(tag + frames, "t");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length, double(frames.size()) * 8 / 128000);
}

TEST(MpegAudioTest, ASingleWholeFrameIsAClip) {
    EXPECT_TRUE(Mpeg::Parse(Frames(0xFB, 0x90, 0xC0, 417, 1), "t"));
}

TEST(MpegAudioTest, WhatIsNotMpegAudioGivesNoClip) {
    const std::string good = Frames(0xFB, 0x90, 0xC0, 417, 2);
    auto with = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::string tagOnly = std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "xxxxx";
    std::string tagTooLong = std::string("ID3\x04\x00\x00\x00\x00\x7f\x7f", 10) + good;
    std::string badTagSize = std::string("ID3\x04\x00\x00\x80\x00\x00\x00", 10) + good;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"an error page", "<html><body>Not Found</body></html>"},
        {"a WAV file", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"three bytes of sync", "\xFF\xFB\x90"},
        {"a reserved version", with(1, char(0xEB))},
        {"a reserved layer", with(1, char(0xF9))},
        {"a free bit rate", with(2, char(0x00))},
        {"a bad bit rate", with(2, char(0xF0))},
        {"a reserved sample rate", with(2, char(0x9C))},
        {"no second frame where the first ends", with(417, 'x')},
        {"a second frame of another rate", with(418 + 1, char(0x94))},
        {"a truncated single frame", good.substr(0, 300)},
        {"a tag and nothing else", tagOnly},
        {"a tag longer than the file", tagTooLong},
        {"a tag size with the high bit set", badTagSize},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(Mpeg::Parse(bytes, "t")) << what;
}

} // namespace

#pragma once
// Reads MPEG audio (layers I to III, MPEG 1, 2 and 2.5, as in .mp3 files) far enough to make a
// clip: an optional ID3v2 tag, then frames whose headers give the sample rate, the channels and,
// from the bit rate, the length. Nothing is played here, so nothing is decoded past the headers.
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Platform::Audio::Mpeg {

// A clip named `name`; nothing when the bytes do not start (after a tag) with two consecutive
// frames of one stream, or one frame that fills the rest.
std::optional<AudioClip> Parse(std::string_view bytes, const std::string& name);

} // namespace Platform::Audio::Mpeg

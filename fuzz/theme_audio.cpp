// The theme audio's outside inputs: the server's location of the file, which becomes a path, and the
// downloaded bytes read as MPEG audio. A location that is taken stays inside its folder however it
// is normalised; a clip read from any bytes has a known rate, one or two channels and a finite
// length.
#include <cmath>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/MpegAudio.h"
#include "platform/storage/ConfinedPath.h"

namespace {

void Location(std::string_view text) {
    if (!Platform::ConfinedPath::IsPlainRelative(text)) return;
    const std::filesystem::path folder = "/kestro-fuzz/data/bundles/themeaudio";
    const auto path = (folder / std::string(text)).lexically_normal();
    const auto inside = path.lexically_relative(folder);
    Fuzz::Check(!inside.empty() && *inside.begin() != ".." && *inside.begin() != ".",
                "a taken location leaves its folder");
    for (const auto& part : std::filesystem::path(std::string(text)))
        Fuzz::Check(part != ".." && part != "." && !part.empty(), "a taken location has a part that moves");
}

void Audio(std::string_view bytes) {
    auto clip = Platform::Audio::Mpeg::Parse(bytes, "fuzz");
    if (!clip) return;
    static constexpr int kRates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
    bool known = false;
    for (int rate : kRates) known = known || clip->frequency == rate;
    Fuzz::Check(known, "a clip has a sample rate that MPEG audio does not have");
    Fuzz::Check(clip->channels == 1 || clip->channels == 2, "a clip has neither one nor two channels");
    Fuzz::Check(std::isfinite(clip->length) && clip->length > 0, "a clip has no finite length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    Location(text);
    Audio(text);
    return 0;
}

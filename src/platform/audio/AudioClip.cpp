/*
 * Finds WAV files under a resources folder and works out a clip's length and format from the
 * file's header, keeping no samples. A name goes to the cache first, then through a check of its
 * text and a check of the path it resolves to, and only then is the file read and parsed.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/log/Log.h"

namespace Platform::Audio::Clips {
namespace {

std::string& Root() {
    static std::string root = KESTRO_SOURCE_DIR "/resources";
    return root;
}

// Builds a little-endian number from its highest byte down: 0x10, 0x27 gives 0x27, then 0x2710,
// which is 10000. There is no range check here, so callers make sure the bytes exist.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// A clip is never more than this; a larger file is not a clip of ours.
constexpr std::uintmax_t kMaxClipBytes = 64u * 1024 * 1024;

} // namespace

void SetResourcesRoot(std::string root) { Root() = root.empty() ? std::string(KESTRO_SOURCE_DIR "/resources") : std::move(root); }
const std::string& ResourcesRoot() { return Root(); }

bool IsSafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole path parts are compared, so "a/../b" is refused although it stays inside, while "a..b"
    // passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<AudioClip> ParseWav(const std::string& b, const std::string& name) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    size_t at = 12;
    uint32_t channels = 0, rate = 0, bits = 0, dataBytes = 0;
    bool fmt = false, data = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = Le(b, at + 4, 4);
        size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            if (Le(b, body, 2) != 1) return std::nullopt; // PCM only
            channels = Le(b, body + 2, 2);
            rate = Le(b, body + 4, 4);
            bits = Le(b, body + 14, 2);
            fmt = true;
        } else if (id == "data") {
            // A size larger than the rest of the file is cut to the bytes present. The walk ends
            // here, so the format chunk must come before the data.
            dataBytes = static_cast<uint32_t>(std::min<size_t>(size, b.size() - body));
            data = true;
            break;
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    if (!fmt || !data || channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0) return std::nullopt;
    AudioClip clip;
    clip.name = name;
    clip.channels = static_cast<int>(channels);
    clip.frequency = static_cast<int>(rate);
    // Bytes divided by bytes per second: 176400 bytes at 44100 Hz, 2 channels and 16 bits are
    // 176400 / (44100 * 2 * 2) = 1 second.
    clip.length = static_cast<double>(dataBytes) / (static_cast<double>(rate) * channels * (bits / 8));
    return clip;
}

AudioClipPtr Load(const std::string& name) {
    // One clip object per path while anyone holds it, as with any loaded asset; sounds that share
    // a file share the clip, and channels find a sound by its clip.
    static std::map<std::string, std::weak_ptr<const AudioClip>> cache;
    // The root is part of the key, so a clip loaded under one folder is not returned for another.
    std::string key = Root() + "\n" + name;
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock()) return live;
    if (!IsSafeName(name)) {
        Log::Warning("Audio clip refused, its name leaves the resources folder: " + name);
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path root = std::filesystem::weakly_canonical(Root(), ec);
    std::filesystem::path file = std::filesystem::weakly_canonical(root / (name + ".wav"), ec);
    if (ec) return nullptr;
    // A link inside the folder must not lead out of it either.
    auto rel = file.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        Log::Warning("Audio clip refused, it resolves outside the resources folder: " + name);
        return nullptr;
    }
    // A missing file gets this far, as a path need not exist to be resolved. The size is tested
    // before anything is read into memory.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxClipBytes) return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto clip = ParseWav(bytes.str(), name);
    if (!clip) {
        Log::Warning("Audio clip is not a PCM WAV file: " + name);
        return nullptr;
    }
    auto loaded = std::make_shared<const AudioClip>(*clip);
    // Entries whose clip nobody holds any more go at each new load, so they do not pile up in the
    // map.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = loaded;
    return loaded;
}

} // namespace Platform::Audio::Clips

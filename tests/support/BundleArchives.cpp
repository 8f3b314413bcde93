/*
 * Builds bundle archives and the small assets inside them as byte strings. GoodMembers combines a
 * manifest with matching assets, and its result can go to either archive builder. TarArchive
 * writes the members to disk and runs the tar program, while UstarArchive assembles headers and
 * padded contents in memory. UstarHeader can also be used alone to claim a size that no data
 * backs.
 */
#include "support/BundleArchives.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace BundleTests {
namespace {
void Big32(std::string& out, unsigned v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}
// Least significant byte first, as RIFF needs: 8000 (0x1f40) in four bytes becomes 40 1f 00 00.
void Le(std::string& out, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
// Fills the field with width - 1 zero-padded octal digits and a closing NUL, so 5 in a 12-byte
// field is "00000000005".
void Octal(char* field, std::size_t width, unsigned long long value) {
    std::snprintf(field, width, "%0*llo", int(width - 1), value);
}
} // namespace

std::string Png(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // The chunk length covers two 4-byte sizes and the five bytes after them: 4 + 4 + 5 = 13.
    Big32(out, 13);
    out += "IHDR";
    Big32(out, unsigned(width));
    Big32(out, unsigned(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    Big32(out, 0); // the checksum is not read
    return out;
}

std::string Wav() {
    std::string pcm(800, '\0');
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 800 of
    // samples gives 836.
    Le(out, unsigned(36 + pcm.size()), 4);
    out += "WAVEfmt ";
    Le(out, 16, 4);
    Le(out, 1, 2);     // PCM
    Le(out, 1, 2);     // mono
    Le(out, 8000, 4);  // rate
    Le(out, 16000, 4); // bytes per second
    Le(out, 2, 2);
    Le(out, 16, 2);
    out += "data";
    Le(out, unsigned(pcm.size()), 4);
    return out + pcm;
}

// Names and kinds go in unescaped, so they must not contain quotes or backslashes. An empty list
// gives an empty "assets" array.
std::string Manifest(const std::vector<Entry>& entries) {
    std::string out = "{\"format\": 1, \"assets\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (i) out += ", ";
        out += "{\"name\": \"" + e.name + "\", \"kind\": \"" + e.kind + "\"";
        if (e.kind == "sprite")
            out += ", \"width\": " + std::to_string(e.width) + ", \"height\": " + std::to_string(e.height);
        out += "}";
    }
    return out + "]}";
}

std::vector<Member> GoodMembers() {
    return {
        {"manifest.json", Manifest({{"tallButton", "sprite", 64, 128},
                                    {"banner_SkeletonData", "skeleton"},
                                    {"banner_Material", "material"},
                                    {"theme.wav", "audio"},
                                    {"about.txt", "text"}})},
        {"tallButton", Png(64, 128)},
        {"banner_SkeletonData", R"({"animations": {"idle": 1.5, "win": 0.25}, "skins": ["default", "gold"]})"},
        {"banner_Material", "shader: skeleton\n"},
        {"theme.wav", Wav()},
        {"about.txt", "Spin to win.\n"},
    };
}

// Member types are ignored here: each member is written as a file. Any failure to start or
// non-zero exit throws with tar's error text.
std::string TarArchive(const std::vector<Member>& members, const std::string& format, const std::string& extraFlag) {
    TestSupport::TempFolder folder;
    std::vector<std::string> argv{"tar", "--format=" + format};
    if (!extraFlag.empty()) argv.push_back(extraFlag);
    const auto out = folder.Path() / "out.bundle";
    // -C comes before the names so that they are stored relative to "in"; the archive itself lies
    // outside that folder.
    argv.insert(argv.end(), {"-cf", out.string(), "-C", (folder.Path() / "in").string()});
    for (const auto& m : members) {
        folder.Write(std::filesystem::path("in") / m.name, m.bytes);
        argv.push_back(m.name);
    }
    auto run = TestSupport::RunChild(argv);
    if (!run.started || run.exitCode != 0) throw std::runtime_error("tar failed: " + run.errors);
    return TestSupport::ReadBytes(out);
}

std::string UstarHeader(const std::string& name, unsigned long long claimedSize, char type) {
    char h[512];
    std::memset(h, 0, sizeof h);
    // A longer name is cut at 100 bytes, and one that fills the field has no terminator.
    std::memcpy(h, name.data(), std::min<std::size_t>(name.size(), 100));
    Octal(h + 100, 8, 0644);
    Octal(h + 108, 8, 0);
    Octal(h + 116, 8, 0);
    Octal(h + 124, 12, claimedSize);
    Octal(h + 136, 12, 0);
    h[156] = type;
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    // The checksum is taken with its own field read as eight spaces, so this must come after the
    // other fields are set and before the sum.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    // Bytes are summed unsigned; a signed char would make name bytes above 127 count as negative.
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);
    h[155] = ' ';
    return std::string(h, sizeof h);
}

std::string UstarArchive(const std::vector<Member>& members) {
    std::string out;
    for (const auto& m : members) {
        const bool hasData = m.type == '0';
        // Links and folders get size 0 and their bytes are not written, so the next header follows
        // directly.
        out += UstarHeader(m.name, hasData ? m.bytes.size() : 0, m.type);
        if (hasData) {
            out += m.bytes;
            // Pads to a full block: 800 bytes get 224 zeros, while 512 bytes get none because of
            // the outer remainder.
            out.append((512 - m.bytes.size() % 512) % 512, '\0');
        }
    }
    return out + std::string(1024, '\0');
}

} // namespace BundleTests

/*
 * Reads the size and format of an encoded picture from its header bytes, without decoding pixels.
 * LoadImage tries PNG first and then JPEG, and returns null when neither reader accepts the data.
 */
#include "platform/ui/Texture2D.h"

namespace Platform::UI {
namespace {

// Most significant byte first. Callers must make sure that four bytes exist at the offset.
std::uint32_t Big32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint16_t Big16(std::string_view b, std::size_t at) {
    return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
}

// PNG: signature, then the IHDR chunk with width and height.
bool ReadPng(std::string_view b, int& width, int& height) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the signature (8), the chunk length (4), its type (4), and the width and
    // height (4 each).
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return false;
    std::uint32_t w = Big32(b, 16), h = Big32(b, 20);
    // Larger values would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = int(w);
    height = int(h);
    return true;
}

// JPEG: walk the segments to the first start-of-frame marker.
bool ReadJpeg(std::string_view b, int& width, int& height) {
    if (b.size() < 4 || std::uint8_t(b[0]) != 0xFF || std::uint8_t(b[1]) != 0xD8) return false;
    std::size_t at = 2;
    // Each step needs a marker and a length, four bytes in all.
    while (at + 4 <= b.size()) {
        if (std::uint8_t(b[at]) != 0xFF) return false;
        std::uint8_t marker = std::uint8_t(b[at + 1]);
        std::uint16_t length = Big16(b, at + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return false;
        // C4, C8 and CC lie in the same range but do not start a frame.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return false;
            // After marker and length comes one precision byte, then height before width.
            height = Big16(b, at + 5);
            width = Big16(b, at + 7);
            return width > 0 && height > 0;
        }
        // The marker's two bytes are not part of the length: a length of 16 moves on by 18.
        at += 2 + length;
    }
    return false;
}

} // namespace

std::shared_ptr<const Texture2D> Texture2D::LoadImage(std::string name, std::string_view bytes) {
    Texture2D texture;
    texture.name = std::move(name);
    texture.byteCount = bytes.size();
    if (ReadPng(bytes, texture.width, texture.height))
        texture.format = "png";
    else if (ReadJpeg(bytes, texture.width, texture.height))
        texture.format = "jpeg";
    else
        return nullptr;
    return std::make_shared<const Texture2D>(std::move(texture));
}

} // namespace Platform::UI

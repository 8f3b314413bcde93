// Pictures from image bytes: the size comes from the PNG or JPEG header; other bytes are none.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Texture2D.h"

namespace {

using Platform::UI::Texture2D;

// Makes 29 bytes: signature, chunk length, chunk type, the two sizes and five more header fields.
// No checksum or pixels follow, so reading the size must not need them.
std::string Png(unsigned width, unsigned height) {
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((value >> shift) & 0xff));
    return bytes + std::string("\x08\x02\0\0\0", 5);
}

// SOI, an APP0 segment, then a baseline frame header.
std::string Jpeg(unsigned width, unsigned height) {
    // The segment length 0x10 counts its own two bytes, so 16 bytes follow the marker and the
    // frame header starts at offset 20.
    std::string bytes("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    bytes += std::string("\xff\xc0\0\x11\x08", 5);
    // JPEG stores the height before the width, the reverse of PNG.
    bytes += {char(height >> 8), char(height & 0xff), char(width >> 8), char(width & 0xff)};
    return bytes;
}

TEST(Texture2DTest, SizeComesFromTheHeaderAndOtherBytesAreNoPicture) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string format; // "" for no picture
        int width, height;
    };
    // The cuts fall inside the headers: 20 bytes of the PNG keep the width but lose the height,
    // and 22 bytes of the JPEG end right after the frame marker. The broken segment claims a
    // length of 1, less than the length field itself.
    const Case cases[] = {
        {"png", Png(100, 80), "png", 100, 80},
        {"jpeg", Jpeg(200, 150), "jpeg", 200, 150},
        {"png cut in the header", Png(100, 80).substr(0, 20), "", 0, 0},
        {"png of no size", Png(0, 80), "", 0, 0},
        {"jpeg without a frame", Jpeg(200, 150).substr(0, 22), "", 0, 0},
        {"jpeg with a broken segment", std::string("\xff\xd8\xff\xe0\0\x01", 6), "", 0, 0},
        {"html", "<html>not found</html>", "", 0, 0},
        {"empty", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture2D::LoadImage("picture", c.bytes);
        if (c.format.empty()) {
            EXPECT_FALSE(texture);
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->format, c.format);
        EXPECT_EQ(texture->width, c.width);
        EXPECT_EQ(texture->height, c.height);
        EXPECT_EQ(texture->byteCount, c.bytes.size());
    }
}

} // namespace

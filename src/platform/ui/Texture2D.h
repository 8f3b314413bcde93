#pragma once
// A picture loaded from image bytes, as the engine's texture loader makes it: its pixel size is
// read from the PNG or JPEG header; other bytes are no picture. Headless: no pixels are decoded.
// Plain value, any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::UI {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::string format; // "png" or "jpeg"
    std::size_t byteCount = 0;

    // Null for bytes that are not a PNG or JPEG picture with a readable size.
    static std::shared_ptr<const Texture2D> LoadImage(std::string name, std::string_view bytes);
};

using Texture2DPtr = std::shared_ptr<const Texture2D>;

} // namespace Platform::UI

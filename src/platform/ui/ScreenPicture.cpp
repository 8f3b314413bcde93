/*
 * Builds an SVG string from the scene in three steps: gather the active objects depth first with
 * their sorting layers, order them by layer, then append one group of markup per object. SVG
 * paints later elements over earlier ones, so the order of the list is the stacking order. Names
 * and label text from the scene pass through Escape before they enter the markup, and floats pass
 * through Number. The scene is only read, and the gathered pointers are used within the same call.
 */
#include "platform/ui/ScreenPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform::UI::ScreenPicture {
namespace {

// One entry of the paint list. The pointer is borrowed from the scene, and the layer is stored so
// that sorting need not look it up again.
struct Drawn {
    const GameObject* object;
    int layer;
};

// Adds a parent before its children, so children paint over it within a layer. An inactive or
// dying object drops out together with everything below it.
void Collect(const GameObject& object, std::vector<Drawn>& out) {
    if (object.IsDestroying() || !object.ActiveInHierarchy()) return;
    out.push_back({&object, DrawOrder::SortingLayer(object)});
    for (auto* child : object.Children()) Collect(*child, out);
}

// Makes text fit for both element content and double-quoted attributes, which is why the quote is
// replaced too. Bytes of multi-byte UTF-8 characters pass through unchanged, because the control
// character test compares them as unsigned values.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters are not allowed in XML text.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') continue;
            out += c;
        }
    }
    return out;
}

// Encodes three bytes as four characters of six bits each, so that picture bytes can sit inside a
// data URI. For example, "Man" becomes "TWFu", and the single byte "M" becomes "TQ==".
std::string Base64(std::string_view bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes of 0x80 and above from being sign-extended and
        // spilling into the neighbouring bits.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. The missing low bits stay zero, and padding fills the group
    // to four characters.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Nothing for bytes that are no PNG or JPEG picture.
const char* MimeOf(std::string_view bytes) {
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
    if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xff\xd8\xff", 3)) return "image/jpeg";
    return nullptr;
}

// Prints at most one decimal and drops a trailing ".0", so 12.0 becomes "12" and 12.5 stays
// "12.5". Infinity and NaN are written as 0, since neither is a valid SVG number.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::isfinite(value) ? value : 0.0f);
    std::string out(text);
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out;
}

// Gives #rrggbb without alpha, which callers write as a separate opacity. Channels are clamped
// first so each fits two hex digits: 0.5 becomes 128, written as 80, and 1.7 becomes ff.
std::string Colour(Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Appends one group per object, with its components painted in list order and the outline last, on
// top of them.
void Draw(const GameObject& object, int screenHeight, std::string& out) {
    const Rect r = object.Transform().WorldRect();
    // SVG does not accept negative sizes, so a flipped rectangle is drawn by its absolute size
    // from its smallest corner.
    const float w = std::fabs(r.width), h = std::fabs(r.height);
    const float x = std::min(r.x, r.x + r.width);
    // Scene y grows upwards and SVG y downwards, so the top edge is measured from the top of the
    // screen. With height 1080, a rectangle at y 100 and 50 high starts at 1080 - 150 = 930.
    const float y = static_cast<float>(screenHeight) - std::max(r.y, r.y + r.height);
    const std::string box = "x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" +
                            Number(h) + "\"";
    out += "<g data-path=\"" + Escape(object.Path()) + "\">";
    for (const auto& component : object.Components()) {
        if (component->IsDestroying() || !component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            const float alpha = image->VisibleAlpha();
            const auto& sprite = image->GetSprite();
            // Stays null without a sprite, without bytes or for an unrecognised format. The last
            // two cases fall to the named box below; an image with no sprite draws nothing here.
            const char* mime = sprite && sprite->bytes ? MimeOf(*sprite->bytes) : nullptr;
            if (mime) {
                out += "<image " + box + " opacity=\"" + Number(alpha) + "\" preserveAspectRatio=\"none\" href=\"data:" +
                       mime + ";base64," + Base64(*sprite->bytes) + "\"/>";
            } else if (sprite) {
                out += "<rect " + box + " fill=\"" + Colour(image->color) + "\" fill-opacity=\"" + Number(alpha * 0.25f) +
                       "\" stroke=\"#555\" stroke-opacity=\"" + Number(alpha) + "\"/>";
                out += "<text x=\"" + Number(x + 4) + "\" y=\"" + Number(y + 14) +
                       "\" font-size=\"12\" fill=\"#555\" opacity=\"" + Number(alpha) + "\">" + Escape(sprite->name) +
                       "</text>";
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            // The label is centred on the rectangle whatever its alignment in the scene, and is
            // not wrapped or clipped to it.
            out += "<text x=\"" + Number(x + w / 2) + "\" y=\"" + Number(y + h / 2) +
                   "\" text-anchor=\"middle\" dominant-baseline=\"middle\" font-family=\"sans-serif\" font-size=\"" +
                   Number(text->fontSize) + "\" fill=\"" + Colour(text->color) + "\" opacity=\"" +
                   Number(text->VisibleAlpha()) + "\">" + Escape(text->PlainText()) + "</text>";
        }
    }
    out += "<rect " + box + " fill=\"none\" stroke=\"#2a7\" stroke-width=\"1\" stroke-opacity=\"0.35\"/></g>\n";
}

// Roots with these two names are left out along with their subtrees, since Collect is never
// started on them.
bool Hidden(const GameObject& root) { return root.Name() == "RoutineHost" || root.Name() == "UIRuntime"; }

} // namespace

std::string Svg(const Engine& engine) {
    std::vector<Drawn> drawn;
    for (auto* root : engine.Roots())
        if (!Hidden(*root)) Collect(*root, drawn);
    // The sort must be stable: objects in the same layer have to keep the tree order in which
    // Collect added them.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.layer < b.layer; });
    const auto& screen = engine.Screen();
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(screen.width) +
                      "\" height=\"" + std::to_string(screen.height) + "\" viewBox=\"0 0 " +
                      std::to_string(screen.width) + " " + std::to_string(screen.height) + "\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#1b1030\"/>\n";
    for (const auto& entry : drawn) Draw(*entry.object, screen.height, out);
    out += "</svg>\n";
    return out;
}

} // namespace Platform::UI::ScreenPicture

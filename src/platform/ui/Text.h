#pragma once
// A text label. With rich text on, the simple tags (<b>, <i>, <u>, <s>, <sup>, <sub>,
// <color=...>, <size=...>, <br>) format the text and are not part of what the player reads.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace Platform::UI {

class Text : public Graphic {
public:
    // Labels are decoration: a tap on one goes to what lies below (the button it names).
    Text() { raycastTarget = false; }
    bool richText = true;
    float fontSize = 36;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // What the player reads: the text without its formatting tags.
    std::string PlainText() const { return richText ? StripTags(text_) : text_; }

    static std::string StripTags(std::string_view text);

    // Each character of the headless font advances by this share of the font size.
    static constexpr float kAdvancePerEm = 0.5f;
    // The width the text needs on one line: its widest line of readable characters.
    float PreferredWidth() const;

    std::string Describe() const override;

private:
    std::string text_;
};

} // namespace Platform::UI

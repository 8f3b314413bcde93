/*
 * Edits UTF-8 text by whole characters. Typing and deleting both go through SetText, which applies
 * the limit and notifies only on a real change. Focus gates the keyboard calls, and losing it
 * fires onEndEdit.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

namespace Platform::UI {
namespace {

// Byte length of the first `count` UTF-8 characters.
size_t PrefixBytes(const std::string& s, size_t count) {
    size_t i = 0, chars = 0;
    while (i < s.size() && chars < count) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the sequence length; a stray or invalid byte counts as one
        // character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end must not carry the index past the string.
        i = std::min(s.size(), i + len);
        ++chars;
    }
    return i;
}

// Steps back over continuation bytes (10xxxxxx), so Backspace removes both bytes of a two-byte
// character.
size_t LastCharStart(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

} // namespace

std::string InputField::Limited(const std::string& text) const {
    if (characterLimit_ <= 0) return text;
    return text.substr(0, PrefixBytes(text, static_cast<size_t>(characterLimit_)));
}

void InputField::SetText(const std::string& text) {
    std::string limited = Limited(text);
    // Typing into a full field ends here without a notification, though Type still returns true.
    if (limited == text_) return;
    text_ = std::move(limited);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) { text_ = Limited(text); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Cuts the current text to the new limit, notifying if it got shorter.
    SetText(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

bool InputField::Type(const std::string& characters) {
    if (!focused_ || readOnly || !IsInteractable()) return false;
    SetText(text_ + characters);
    return true;
}

bool InputField::Backspace() {
    if (!focused_ || readOnly || !IsInteractable() || text_.empty()) return false;
    SetText(text_.substr(0, LastCharStart(text_)));
    return true;
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    // Disabling a focused field ends the edit and notifies.
    DeactivateInputField();
}

std::string InputField::Describe() const {
    std::string out = StateText("input");
    out += " \"" + text_ + "\"";
    if (readOnly) out += " read-only";
    if (focused_) out += " focused";
    return out;
}

} // namespace Platform::UI

#pragma once
// A one-line text entry: text with a value-changed notification, read-only state, input focus
// and a character limit (0 for none, counted in characters, not bytes). A tap focuses it;
// Type and Backspace stand in for the keyboard.
#include <string>

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class InputField : public Selectable {
public:
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;
    bool readOnly = false;

    const std::string& GetText() const { return text_; }
    // Applies the character limit, and notifies when the text changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard stand-ins: only while focused, interactable and not read-only. False otherwise.
    bool Type(const std::string& characters);
    bool Backspace();

    std::string Describe() const override;

protected:
    void OnClicked(const PointerEventData&) override { ActivateInputField(); }
    void OnDisabled() override;

private:
    std::string Limited(const std::string& text) const;
    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

} // namespace Platform::UI

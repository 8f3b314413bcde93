#pragma once
// A pressable button. Switching the component off (SetEnabled(false)) and making it not
// interactable are separate states; either one makes it ignore clicks.
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Button : public Selectable {
public:
    Listeners<> onClick;

    ListenerId AddListener(std::function<void()> listener) { return onClick.Add(std::move(listener)); }
    bool RemoveListener(ListenerId id) { return onClick.Remove(id); }
    void RemoveAllListeners() { onClick.RemoveAll(); }

    std::string Describe() const override { return StateText("button"); }

    // A click on a button that nobody listens to does nothing, so it does not count as acted on.
    bool OnPointerClick(const PointerEventData& data) override {
        const bool heard = !onClick.Empty();
        return Selectable::OnPointerClick(data) && heard;
    }

protected:
    void OnClicked(const PointerEventData&) override { onClick.Invoke(); }
};

} // namespace Platform::UI

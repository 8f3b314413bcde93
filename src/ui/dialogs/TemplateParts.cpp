/*
 * Builds the shared dialog pieces by creating a named object under the given parent, placing it
 * and adding components. Two layouts carry the rest: FullScreen stretches to the parent, and Box
 * takes a fixed offset and size. Panel, Label and MakeButton start from Box, and Scrim from
 * FullScreen. Each returns a raw pointer, so the template that calls it can go on to add children,
 * listeners or dialog fields.
 */
#include "ui/dialogs/TemplateParts.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Morrowgate::KestroCasino::TemplateParts {

using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().Stretch();
    return object;
}

GameObject* Box(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().anchoredPosition = position;
    object->Transform().sizeDelta = size;
    return object;
}

GameObject* Panel(GameObject* dialog, const std::string& sprite) {
    // Children are placed from the panel's centre, so they have 500 units to each side and 320 up
    // and down.
    GameObject* panel = Box("Panel", dialog, {0, 0}, {1000, 640});
    panel->AddComponent<Image>()->SetSprite(Sprite::Create(sprite, 1000, 640));
    return panel;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize) {
    auto* label = Box(name, parent, position, size)->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 position, Vec2 size,
                   Text** labelOut) {
    GameObject* object = Box(name, parent, position, size);
    object->AddComponent<Image>()->SetSprite(Sprite::Create("button_green", size.x, size.y));
    auto* button = object->AddComponent<Button>();
    // The label is a child with the button's own size at offset 0, so it covers the button's face
    // and moves with it.
    Text* text = label.empty() ? nullptr : Label(object, "Label", label, {0, 0}, size, 40);
    // Written even when there is no label, so the caller's pointer becomes null instead of keeping
    // an old value.
    if (labelOut) *labelOut = text;
    return button;
}

GameObject* Scrim(GameObject* parent) {
    GameObject* scrim = FullScreen("Scrim", parent);
    auto* image = scrim->AddComponent<Image>();
    // Black at alpha 0.7 leaves about 30% of the picture below visible.
    image->color = Color{0, 0, 0, 0.7f};
    scrim->AddComponent<ModalScrim>();
    return scrim;
}

} // namespace Morrowgate::KestroCasino::TemplateParts

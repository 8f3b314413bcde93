#pragma once
// The base of the main row's buttons: the coming-soon look, the optional custom banner and the
// press bounce. The navigator calls Init once, right after it created the button from its
// template; each kind overrides Init and runs the base first. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"
#include "server/api/NavigationAPI.h"

namespace Platform::UI {
class Button;
class Image;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class NavGridButton : public Platform::Component {
public:
    using NavigationButton = Ostrel::GameHub::GameService::NavigationAPI::NavigationButton;

    static constexpr const char* IDLE = "idle";
    static constexpr const char* INACTIVE = "Inactive";

    // Set with the template.
    Platform::UI::Image* comingSoonImage = nullptr;
    Platform::UI::SkeletonAnimation* navigationBanner = nullptr;
    // The button's own figure, or null.
    Platform::UI::SkeletonAnimation* skeletonAnimation = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Color disabledColor{0.66f, 0.66f, 0.66f, 1};
    Platform::UI::Color enabledColor{1, 1, 1, 1};

    virtual void Init(const NavigationButton& navButton);
    // Bound to the button's press by the template: a short bounce.
    void OnButtonPressed();
    void UpdateNavigationBanner(const std::string& bundleName);

    // The server button this one was made from.
    const NavigationButton& Source() const { return source_; }
    bool IsComingSoon() const { return source_.comingSoon; }

protected:
    bool ComingSoonShown() const;
    // Plays the animation when the figure has it; false otherwise.
    static bool Play(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop);
    static void Show(Platform::Component* component, bool shown);
    // Initialises the figure; art without the starting animation or skin starts without them
    // rather than failing.
    static void Initialize(Platform::UI::SkeletonAnimation* figure);

private:
    NavigationButton source_;
};

} // namespace Morrowgate::KestroCasino

// The screen-shape and device-model tests by which dialogs and the game view are laid out, and
// the popup canvas's scaling rule. Apple model names only: elsewhere the ratio rules decide.
#include <algorithm>
#include <array>
#include <string_view>

#include "lobby/LobbyDeviceTests.h"
#include "lobby/LobbyManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/dialogs/WebGameHost.h"

namespace {

// These exact names are checked in addition to the notched list, so IsIphone8AndUpModel also
// answers true for them. A model in neither list gets false, and PopupCanvasMatchOf then goes by
// the screen's ratio.
constexpr std::array<std::string_view, 4> kIphone8{"iPhone10,1", "iPhone10,2", "iPhone10,4", "iPhone10,5"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, const std::string& model) {
    return std::find(list.begin(), list.end(), model) != list.end();
}

// The screen as floating-point pixel sizes; a screen with no height counts as square.
std::pair<float, float> ScreenSize() {
    auto* engine = Platform::Engine::Current();
    // With no engine running the size is taken as 1920 by 1080, a ratio of about 1.78.
    if (!engine) return {1920.0f, 1080.0f};
    return {static_cast<float>(engine->Screen().width), static_cast<float>(engine->Screen().height)};
}

// The height is tested before the division, so a zero height gives 1.0 and not infinity or NaN.
float Ratio(float width, float height) { return height > 0 ? width / height : 1.0f; }

} // namespace

bool LobbyManager::IsWeirdScaleOf(float width, float height) { return Ratio(width, height) > WEIRD_SCALE_RATIO; }

bool LobbyManager::IsIPadOf(const std::string& model, float width, float height) {
    // Searching backwards from position 0 tests the start of the name alone: "iPad8,1" matches. A
    // device of another name still counts when its screen is no wider than TABLET_RATIO.
    return model.rfind("iPad", 0) == 0 || Ratio(width, height) <= TABLET_RATIO;
}

bool LobbyManager::IsIphoneXAndUpModel(const std::string& model) { return LobbyDeviceTests::IsIphoneXAndUp(model); }

bool LobbyManager::IsIphone8AndUpModel(const std::string& model) {
    return IsIphoneXAndUpModel(model) || Holds(kIphone8, model);
}

float LobbyManager::PopupCanvasMatchOf(const std::string& model, float width, float height) {
    // The model is asked first, so a listed phone gets 1 whatever its width and height say.
    if (IsIphone8AndUpModel(model)) return 1;
    return IsWeirdScaleOf(width, height) ? 1.0f : 0.0f;
}

bool LobbyManager::IsWeirdScale() const {
    const auto [width, height] = ScreenSize();
    return IsWeirdScaleOf(width, height);
}

bool LobbyManager::IsIPad() const {
    const auto [width, height] = ScreenSize();
    return IsIPadOf(Platform::DeviceInfo::Current().model, width, height);
}

bool LobbyManager::IsIphone8AndUp() const { return IsIphone8AndUpModel(Platform::DeviceInfo::Current().model); }

void LobbyManager::SetupPopupCanvasScale() {
    if (!popupCanvas) return;
    const auto [width, height] = ScreenSize();
    // The value written is either 0 or 1, never a blend between them.
    popupCanvas->matchWidthOrHeight = PopupCanvasMatchOf(Platform::DeviceInfo::Current().model, width, height);
}

Morrowgate::KestroCasino::WebGameHost* LobbyManager::GetLobbyButtonsView() const {
    // This is the same choice GameHost() makes: the assigned helper first, then the shared
    // instance.
    return webviewHelper ? webviewHelper : Morrowgate::KestroCasino::WebGameHost::Instance();
}

#pragma once
// The web game host as the dialogs see it. The games area implements it with its game page and
// registers it; until then no game page exists. The host hides its page itself on POPUP_OPEN and
// shows it again on POPUP_CLOSE_COMPLETE once no dialog is open. Main thread only.
#include <string>

namespace Morrowgate::KestroCasino {

class WebGameHost {
public:
    virtual ~WebGameHost() = default;

    // The registered host, or null (logged the first time).
    static WebGameHost* Instance();
    // Not owned; null unregisters.
    static void Register(WebGameHost* host);

    // True while a game page exists.
    virtual bool IsReturnToLobbyPossible() const = 0;
    // Hides or shows the running game page; the host does both at once, so the fade is unused.
    virtual void HideGamePage(float fadeSeconds) = 0;
    virtual void ShowGamePage(float fadeSeconds) = 0;

    // The lobby's side of a game's life. A host without games launches nothing.
    // Destroys the page and posts the return to the lobby and the queued popups.
    virtual void ReturnToLobby() {}
    // Launches the game of that exact name; false when none was launched.
    virtual bool LaunchGameFromName(const std::string&) { return false; }
    virtual void DestroyGame(bool /*handleNavWidget*/) {}
    virtual void OnGameLoaded() {}
};

} // namespace Morrowgate::KestroCasino

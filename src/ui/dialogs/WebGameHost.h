#pragma once
// The web game host as the dialogs see it. The games area implements it with its game page and
// registers it; until then no game page exists. The host hides its page itself on POPUP_OPEN and
// shows it again on POPUP_CLOSE_COMPLETE once no dialog is open. Main thread only.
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
};

} // namespace Morrowgate::KestroCasino

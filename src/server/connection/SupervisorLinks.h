#pragma once
// What the connection supervisor and its dialogs call on the areas above the server layer (the
// application object, the lobby controller, the social-network wrapper and the dialogs), without including them. Each of those classes implements its link and is the
// current one while it lives; a later one hides an earlier one until it goes. Main thread only.
#include <string>
#include <vector>

namespace Morrowgate::KestroCasino {

template <class Link>
class CurrentLink {
public:
    // The most recently made live implementation, or null.
    static Link* Current() { return Live().empty() ? nullptr : static_cast<Link*>(Live().back()); }

protected:
    // Kept as the base: the derived object is not complete while this runs.
    CurrentLink() { Live().push_back(this); }
    ~CurrentLink() { std::erase(Live(), this); }
    CurrentLink(const CurrentLink&) = delete;
    CurrentLink& operator=(const CurrentLink&) = delete;

private:
    // Never destroyed: a link held by a static singleton may go after every other static.
    static std::vector<CurrentLink*>& Live() {
        static auto* live = new std::vector<CurrentLink*>;
        return *live;
    }
};

// The application object: the session hash every connect sends.
class SessionLink : public CurrentLink<SessionLink> {
public:
    virtual std::string AuthHash() const = 0;
};

// The lobby controller: leaving an open game for the lobby.
class LobbyLink : public CurrentLink<LobbyLink> {
public:
    virtual bool IsReturnToLobbyPossible() = 0;
    virtual void ReturnToLobby(bool triggerIAMs) = 0;
};

// The social-network wrapper: signing out when the session moved to another device.
class SocialNetworkLink : public CurrentLink<SocialNetworkLink> {
public:
    // Signs out without callbacks.
    virtual void LogOutWithoutCallbacks() = 0;
};

// The popup manager's connection dialogs.
class ConnectionDialogsLink : public CurrentLink<ConnectionDialogsLink> {
public:
    virtual bool IsLostConnectionDialogOpen() = 0;
    virtual void OpenLostConnectionDialog() = 0;
    virtual void CloseLostConnectionDialogs() = 0;
    virtual void OpenSessionEndedDialog() = 0;
};

} // namespace Morrowgate::KestroCasino

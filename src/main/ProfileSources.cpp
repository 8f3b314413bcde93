/*
 * Answers the profile dialog's avatar queries with a copy of the lobby manager's sprite table,
 * made anew at each call, and with an empty list while no lobby exists.
 */
#include "main/ProfileSources.h"

#include "lobby/LobbyManager.h"
#include "ui/profile/ProfileLinks.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::AvatarTableLink;


class LobbyAvatarTable final : public AvatarTableLink {
public:
    std::vector<Entry> AvatarTable() const override {
        auto* lobby = LobbyManager::Instance();
        if (!lobby) return {};
        return {lobby->avatarSprites.begin(), lobby->avatarSprites.end()};
    }
};

} // namespace

void RegisterProfileSources() { static LobbyAvatarTable table; }

} // namespace Kestro

/*
 * Takes the first source that can tell how the player signed in, so a living link decides even
 * when it reports a guest.
 */
#include "ui/settings/LobbyLoginType.h"

#include "app/AppleSignInPreserver.h"
#include "app/FacebookHandler.h"
#include "platform/storage/LocalSettings.h"

namespace Morrowgate::KestroCasino {

LoginType CurrentLobbyLoginType() {
    if (auto* link = LobbyLoginTypeLink::Current()) return link->CurrentLoginType();
    if (auto* social = FacebookHandler::Instance(); social && social->GetIsLoggedIn()) return LoginType::Facebook;
    // Only the key's presence counts; the stored value is not read.
    if (auto* settings = Platform::LocalSettings::Current(); settings && settings->HasKey(AppleSignInPreserver::USER_ID))
        return LoginType::Apple;
    return LoginType::Guest;
}

} // namespace Morrowgate::KestroCasino

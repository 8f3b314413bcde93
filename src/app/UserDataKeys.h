#pragma once
// The keys of the player's key-value store on the server that the game uses. Values travel as
// texts; the local copy is GameService::KeyValueStoreAPI::UserDataDict.
//
// | key                       | value                               | written by                 | read by |
// | TUTORIAL                  | "true" once the lobby tutorial closed | lobby tutorial dialog    | lobby controller, navigator |
// | RVA_WATCHED_TODAY         | rewarded videos watched today       | advert policy              | advert policy |
// | RVA_WATCHED_TODAY_TIMESTAMP | time stamp of that count          | advert policy              | advert policy |
// | ROUNDS_PLAYED_TOTAL       | rounds played                       | advert policy              | advert policy |
// | AUDIO                     | "1" sound on, "0" sound off         | settings dialog, sound toggle | application object after each load, sound manager, machine session, settings dialog, sound toggle |
// | ROUND_ID                  | current round id                    | machine session            | machine session |
// | GDPR_EMAIL_CONSENT        | "true" or "false"                   | marketing-consent dialog   | consent checks, marketing login |
// | PRIVACY_VERSION           | accepted terms version, decimal     | terms dialog, terms check  | terms check |
// | PRIVACY_DATE              | UTC acceptance time, "O"            | terms dialog, terms check  | nobody |
// | CURRENT_GAME              | name of the game being played       | web game host (straight through the key-value family) | nobody |
namespace Morrowgate::KestroCasino {

class UserDataKeys {
public:
    UserDataKeys() = delete;

    static constexpr const char* TUTORIAL = "data.tutorial";
    static constexpr const char* RVA_WATCHED_TODAY = "rva.today";
    static constexpr const char* RVA_WATCHED_TODAY_TIMESTAMP = "rva.today.ts";
    static constexpr const char* ROUNDS_PLAYED_TOTAL = "rounds.played.total";
    static constexpr const char* AUDIO = "settings.audio";
    static constexpr const char* ROUND_ID = "roundID";
    static constexpr const char* GDPR_EMAIL_CONSENT = "gdpr.email.consent";
    static constexpr const char* PRIVACY_VERSION = "settings.tos.Version";
    static constexpr const char* PRIVACY_DATE = "settings.tos.LastAcceptDate";
    // Not read by the app; kept here so the web game host writes no literal.
    static constexpr const char* CURRENT_GAME = "settings.currentGame";
};

} // namespace Morrowgate::KestroCasino

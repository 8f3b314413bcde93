/*
 * Gives the channel names as compile-time text constants that are used without an instance.
 */
#pragma once
// The names of the log channels the game's messages are filed under.
namespace Assets::Scripts::Types {

// These are plain character pointers: == between two of them compares addresses, so compare the
// text itself when matching a channel.
struct LogChannels {
    static constexpr const char* ASSET_BUNDLES = "AssetBundles";
    static constexpr const char* SERVER_CONFIG = "ServerConfig";
    static constexpr const char* USER_DATA = "UserData";
    static constexpr const char* LOBBY = "Lobby";
    // The text is all capitals, unlike "Purchasing" or "Lobby"; a case-sensitive match needs this
    // exact spelling.
    static constexpr const char* QUERY = "QUERY";
    static constexpr const char* PURCHASING = "Purchasing";
    static constexpr const char* WEBVIEW_EVENT = "WebviewEvent";
    static constexpr const char* BI = "BI";
    static constexpr const char* FACEBOOK = "Facebook";
    static constexpr const char* SIWA = "SIWA";
    static constexpr const char* DIALOG = "Dialog";
    static constexpr const char* MARKETING = "Marketing";
    static constexpr const char* ADS = "Ads";
    static constexpr const char* AUDIO = "Audio";
    static constexpr const char* EVENT = "Event";
    static constexpr const char* SOCKET = "Socket";
    // The text keeps mixed case, "iPhoneX", and so differs from the constant's own name.
    static constexpr const char* IPHONEX = "iPhoneX";
    static constexpr const char* FAVORITES = "Favorites";
    static constexpr const char* VAULT = "Vault";
};

} // namespace Assets::Scripts::Types

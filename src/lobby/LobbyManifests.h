#pragma once
// The avatar and machine-icon manifests the lobby controller holds. Their shape is fixed; no
// request fills them yet, so they stay empty. Plain values.
#include <map>
#include <string>
#include <vector>

namespace Morrowgate::KestroCasino {

struct AvatarDetails {
    std::string Name;
    // The icon's path, beginning with "profile/".
    std::string AvatarIcon;
};

struct VersionDetails {
    int Version = 0;
    std::vector<AvatarDetails> Avatars;
};

struct AvatarAPI {
    struct AvatarJsonResponse {
        int DownloadVersion = 0;
        std::vector<VersionDetails> IconVersionDetails;
    };
};

struct MachineIconAPI {
    struct MachineGameDetails {
        std::string GameName, DevId, QaId, ProdId, MachineIcon, GameIcon, MachineIconSquare, GameIconSquare, LimitedTime;
    };
    struct VersionDetails {
        int Version = 0;
        std::vector<MachineGameDetails> Games;
    };
    struct MachineIconJsonResponse {
        int DownloadVersion = 0;
        std::vector<VersionDetails> IconVersionDetails;
    };
    struct ThemeDetails {
        std::string themeName;
        std::map<std::string, std::string> themeImages;
        std::map<std::string, std::string> themeAudio;
        int themeVersion = 0;
    };
    struct ThemeSettingsJsonResponse {
        std::vector<ThemeDetails> themes;
    };
};

} // namespace Morrowgate::KestroCasino

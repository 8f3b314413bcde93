/*
 * Builds the avatar page when it is created: first the social-network option, then one option per
 * table entry, each marked if its address equals the profile's. From then on options raise
 * selectAction, and OnSelectAvatar moves the selection and the preview picture. At most one match
 * is remembered in selectedAvatar and currentAvatar, the later one winning.
 */
#include "ui/profile/AvatarPageController.h"

#include <cmath>

#include "app/App.h"
#include "app/FacebookHandler.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/profile/AvatarOption.h"
#include "ui/profile/ProfileLinks.h"

using Morrowgate::KestroCasino::App;

void AvatarPageController::OnCreated() {
    selectAction.Add({this, &AvatarPageController::OnSelectAvatar});
    avatarOptions.clear();
    auto* app = App::Instance();
    const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
    const std::string profileAvatar = user ? user->AvatarUrl.value_or("") : "";
    const std::string socialAvatar = user ? user->FbAvatarUrl.value_or("") : "";

    if (!socialAvatar.empty()) {
        if (auto* option = MakeOption(accountAvatarGroup)) {
            const bool matches = profileAvatar == socialAvatar;
            option->Init(Morrowgate::KestroCasino::FacebookHandler::Instance()->GetFBProfilePicture(), socialAvatar,
                         matches);
            accountOption_ = option;
            if (matches) selectedAvatar = currentAvatar = option;
        }
    } else if (accountAvatarGroup) {
        (accountAvatarGroup->Parent() ? accountAvatarGroup->Parent() : accountAvatarGroup)->SetActive(false);
    }

    std::vector<Morrowgate::KestroCasino::AvatarTableLink::Entry> table;
    if (auto* link = Morrowgate::KestroCasino::AvatarTableLink::Current()) table = link->AvatarTable();
    for (const auto& [address, picture] : table) {
        AvatarOption* option = MakeOption(brandAvatarGroup);
        // A missing group or template would fail for the next entry as well, so the loop ends
        // here.
        if (!option) break;
        // A profile without an avatar reads as "", so without the empty check it would match a
        // table entry that has no address.
        const bool matches = !address.empty() && address == profileAvatar;
        option->Init(picture, address, matches);
        const int index = static_cast<int>(avatarOptions.size());
        // Columns are centred on x = 0 and rows go down. Index 5 gives column 2 and row 1, so (80,
        // -80).
        option->Object().Transform().anchoredPosition = {
            (static_cast<float>(index % AVATARS_WIDE) - 1.0f) * AVATAR_SIZE,
            -static_cast<float>(index / AVATARS_WIDE) * AVATAR_SIZE};
        if (matches) selectedAvatar = currentAvatar = option;
        avatarOptions.push_back(option);
    }
    // No option has the profile's address, so the first table avatar is shown as selected while
    // currentAvatar stays null.
    if (!selectedAvatar && !avatarOptions.empty()) {
        selectedAvatar = avatarOptions.front();
        selectedAvatar->SetSelected(true);
    }
    if (scrollContent) {
        // A partly filled last row needs its full height: 7 options give 3 rows and 240 units.
        const auto rows = std::ceil(static_cast<float>(avatarOptions.size()) / static_cast<float>(AVATARS_WIDE));
        scrollContent->Transform().sizeDelta.y = rows * AVATAR_SIZE;
    }
}

void AvatarPageController::OnDestroyed() { selectAction.Remove({this, &AvatarPageController::OnSelectAvatar}); }

AvatarOption* AvatarPageController::MakeOption(Platform::GameObject* group) {
    if (!group || avatarOptionTemplate.empty()) return nullptr;
    Platform::GameObject* object = Owner().Instantiate(avatarOptionTemplate, group);
    auto* option = object ? object->GetComponent<AvatarOption>() : nullptr;
    if (!option) {
        Ostrel::Logging::OstrelLogger::Error("AvatarPageController - the avatar template has no AvatarOption");
        // The object was already placed in the group, so it is removed again rather than left
        // there without an option.
        if (object) object->Destroy();
    }
    return option;
}

void AvatarPageController::OnSelectAvatar(AvatarOption* option) {
    if (!option) return;
    // Selecting the selected option again skips the deselection and just refreshes the frame and
    // the preview.
    if (selectedAvatar && selectedAvatar != option) selectedAvatar->SetSelected(false);
    option->SetSelected(true);
    selectedAvatar = option;
    if (userAvatar && option->avatarImage) userAvatar->SetSprite(option->avatarImage->GetSprite());
}

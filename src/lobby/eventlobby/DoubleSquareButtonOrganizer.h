#pragma once
// An event column: two square game buttons (or a tall logo) over a column background whose skin
// and bookends come from the column record's tags, with wings, an intro, a ring and an animated
// character. Main thread only.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "server/api/EventGameListAPI.h"

namespace Platform::UI {
class SkeletonAnimation;
}

namespace Morrowgate::KestroCasino {

class AssetBundleSkeletonGraphic;
class BookendController;
class GameButtonOrganizer;

class DoubleSquareButtonOrganizer : public Platform::Component {
public:
    using Columns = Ostrel::GameHub::GameService::EventGameListAPI::Columns;

    static constexpr float CHARACTER_INTERVAL = 10;

    GameButtonOrganizer* game1 = nullptr;
    GameButtonOrganizer* game2 = nullptr;
    Platform::GameObject* tallLogo = nullptr;
    Platform::UI::SkeletonAnimation* columnBG = nullptr;
    // Null: the art copier on the background's object.
    AssetBundleSkeletonGraphic* columnBGArt = nullptr;
    BookendController* leftWing = nullptr;
    BookendController* rightWing = nullptr;
    BookendController* intro = nullptr;
    BookendController* introPanel = nullptr;
    BookendController* ring = nullptr;
    BookendController* ringBG = nullptr;
    Platform::UI::SkeletonAnimation* character = nullptr;
    // The column's clips (IconPressed).
    Platform::UI::SkeletonAnimation* clips = nullptr;

    std::optional<Columns> columnData;
    bool isAnimatingEnter = false;
    bool isAnimatingExit = false;
    bool wasPosSet = false;
    bool characterIsAnimating = false;
    bool shouldSetBGAfterAnim = false;
    std::string label;

    void SetColumnData(const Columns& data) { columnData = data; }
    void SetColumnBG(Platform::UI::SkeletonAnimation* graphic) { columnBG = graphic; }
    void SetCharacter(Platform::UI::SkeletonAnimation* graphic) { character = graphic; }
    // Applies the record's tags now, or after the entry when animating in.
    void SetColumnBackground(const std::string& label, bool isAnimating);
    void SetupTallMode();
    // Both games enter (once per column), then their countdowns run.
    void AnimateEntry(bool isAnimationDownwards);
    void AnimateExit(bool isAnimationDownwards);
    void AnimateCharacter();
    void PlaySelectedAnimation();
    // The background's skin from a tag; hidden for a skin the art lacks.
    void SetupColumnBG(const std::string& tag);

protected:
    void OnSceneStart() override;
    void OnDisabled() override { characterIsAnimating = false; }

private:
    void ApplyTags();
    Platform::Routine EntryRoutine(bool isAnimationDownwards);
    Platform::Routine CharacterRoutine();

    Platform::RoutineHandle entryRoutine_;
    Platform::RoutineHandle characterRoutine_;
};

} // namespace Morrowgate::KestroCasino

// One frame of a lobby-sized UI tree (2,000 objects, 300 buttons with picture and label, 50
// running tweens, 20 looping skeletal animations, layout groups over the buttons) against the
// engine's bare frame over the same 2,000 objects without UI components. Divide the first time
// per iteration by the second for the ratio.
#include <benchmark/benchmark.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"

namespace {

using namespace Platform;
using namespace Platform::UI;

constexpr int kObjects = 2000;
constexpr int kButtons = 300;
constexpr int kTweens = 50;
constexpr int kAnimations = 20;
constexpr int kRows = 10;

// Rows of buttons (each button an object with a label child), then plain decoration objects.
void BuildLobby(bool withUi) {
    auto* canvas = GameObject::Create("Canvas");
    int made = 1;
    std::vector<GameObject*> rows;
    for (int r = 0; r < kRows; ++r, ++made) {
        rows.push_back(GameObject::Create("Row" + std::to_string(r), canvas));
        if (withUi) {
            auto* grid = rows.back()->AddComponent<GridLayoutGroup>();
            grid->cellSize = {120, 160};
            grid->spacing = {8, 8};
        }
    }
    auto data = SkeletonData::Create("banner", {{"Idle", 2.0f}, {"Hover", 0.5f}});
    int tweens = 0, animations = 0;
    for (int b = 0; b < kButtons; ++b) {
        auto* button = GameObject::Create("Game" + std::to_string(b), rows[static_cast<size_t>(b % kRows)]);
        auto* label = GameObject::Create("Label", button);
        made += 2;
        if (!withUi) continue;
        button->AddComponent<Image>()->SetSprite(Sprite::Create("tile", 120, 160));
        button->AddComponent<Button>()->AddListener([] {});
        label->AddComponent<Text>()->SetText("Game <b>" + std::to_string(b) + "</b>");
        if (animations < kAnimations) {
            auto* anim = label->AddComponent<SkeletonAnimation>();
            anim->skeletonData = data;
            anim->startingAnimation = "Idle";
            anim->Initialize(true);
            ++animations;
        }
        if (tweens < kTweens) {
            Tweens::Scale(*button, 1.05f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
            ++tweens;
        }
    }
    for (; made < kObjects; ++made) GameObject::Create("Deco", canvas);
}

void Run(benchmark::State& state, bool withUi) {
    ManualClock clock;
    Engine engine(clock);
    BuildLobby(withUi);
    clock.Advance(1.0 / 60);
    engine.Step();
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine.Step();
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}

void LobbyUiFrame(benchmark::State& state) { Run(state, true); }
void BareEngineFrame(benchmark::State& state) { Run(state, false); }

BENCHMARK(LobbyUiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareEngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

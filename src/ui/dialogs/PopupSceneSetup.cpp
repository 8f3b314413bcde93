/*
 * Assembles the popup part of the scene as one object tree: a canvas root, a stretched container
 * per layer, the marketing scrim, the optional loading screen and the manager with its helper
 * components. The containers created here are also the ones given to the manager, so its popups
 * land beside the objects placed directly. The templates must be registered with the engine
 * beforehand, since some are instantiated during the build.
 */
#include "ui/dialogs/PopupSceneSetup.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "ui/dialogs/ConfigErrorDialogs.h"
#include "ui/dialogs/PopupAppDialogs.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace PopupSceneSetup {

// Returns null when no engine is current; nothing has been created by then.
PopupManager* Build(const Options& options) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) return nullptr;
    PopupManager* manager = nullptr;
    engine->BuildTree([&]() -> GameObject* {
        GameObject* root = GameObject::Create(kRootName);
        root->Transform().Stretch();
        auto* canvas = root->AddComponent<Platform::UI::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 100;
        // Children are drawn in order: the web view area lowest, the top bar's foreground highest.
        const std::pair<const char*, DialogPlacementLayer> layers[] = {
            {"WebviewArea", DialogPlacementLayer::WEBVIEW_AREA},
            {"Background", DialogPlacementLayer::BACKGROUND},
            {"Middle", DialogPlacementLayer::MIDDLE},
            {"Foreground", DialogPlacementLayer::FOREGROUND},
            {"TopbarForeground", DialogPlacementLayer::TOPBAR_FOREGROUND},
        };
        std::vector<LayerListEditor> layerList;
        // Filled by the loop below, matched by layer value. Without a MIDDLE or FOREGROUND row in
        // the table they would stay null.
        GameObject* middle = nullptr;
        GameObject* foreground = nullptr;
        for (const auto& [name, layer] : layers) {
            GameObject* container = GameObject::Create(name, root);
            container->Transform().Stretch();
            layerList.push_back({layer, container});
            if (layer == DialogPlacementLayer::MIDDLE) middle = container;
            if (layer == DialogPlacementLayer::FOREGROUND) foreground = container;
        }
        // Goes in before any popup, so a popup appended to the middle container later is drawn
        // over it.
        engine->Instantiate(SystemDialogTemplates::kSwrveScrim, middle);
        if (options.withLoadingScreen) engine->Instantiate(SystemDialogTemplates::kLoadingScreen, foreground);

        GameObject* object = GameObject::Create("PopupManager", root);
        manager = object->AddComponent<PopupManager>();
        object->AddComponent<Morrowgate::KestroCasino::PopupAppDialogs>();
        // The fields are filled inside the tree builder because the manager's creation hook reads
        // them and must not run first.
        manager->scrimTemplate = SystemDialogTemplates::kScrim;
        manager->LayerList = std::move(layerList);
        manager->DialogEntryList = SystemDialogTemplates::Entries();
        for (const auto& entry : options.extraEntries) manager->DialogEntryList.push_back(entry);
        object->AddComponent<ConfigErrorDialogs>();
        return root;
    });
    return manager;
}

} // namespace PopupSceneSetup

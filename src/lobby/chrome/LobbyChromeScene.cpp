/*
 * Assembles the lobby's bars as a tree of objects and wires their components' public fields by
 * hand. Build finds or makes the root, adds the news strip, the bottom bar and the top bar to it,
 * and returns pointers to their controllers. The bars are placed by offsets from the root's centre
 * on a 1920 by 1080 layout. The headline template is registered separately and NewsTicker
 * instantiates it by name, so Register has to run before the first news arrives.
 */
#include "lobby/chrome/LobbyChromeScene.h"

#include <string>

#include "lobby/chrome/BottomBarButtonController.h"
#include "lobby/chrome/BottomBarManager.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "lobby/chrome/NewsTicker.h"
#include "lobby/chrome/TopBarManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino::TemplateParts;
using namespace Platform::UI;
using Platform::GameObject;
using Platform::Vec2;

namespace LobbyChromeScene {
namespace {

constexpr Vec2 kScreen{1920, 1080};
constexpr float kTopBarHeight = 120;
constexpr float kBottomBarHeight = 140;
constexpr float kStripHeight = 60;

// `y` is the bar's centre measured from the middle of the parent, so a bar at 480 that is 120 high
// spans 420 to 540, the upper edge of a 1080 screen.
GameObject* Bar(const std::string& name, GameObject* parent, float y, float height, const char* sprite) {
    GameObject* bar = Box(name, parent, {0, y}, {kScreen.x, height});
    bar->AddComponent<Image>()->SetSprite(Sprite::Create(sprite, static_cast<int>(kScreen.x), static_cast<int>(height)));
    return bar;
}

GameObject* BarScrim(GameObject* bar, Vec2 size) {
    GameObject* scrim = Box("Scrim", bar, {0, 0}, size);
    auto* image = scrim->AddComponent<Image>();
    image->color = {0, 0, 0, 0.6f};
    // Starts off; BottomBarManager::ScrimBottomBar, for one, switches it on while it hides the
    // bar's buttons.
    scrim->SetActive(false);
    return scrim;
}

// NavButtonWidget builds its animation names from these prefixes and StateString, so each of the
// three states needs all three: nine names such as "idle-home". A name missing here would be
// logged and skipped by ChromeAnimation.
SkeletonDataPtr NavButtonArt() {
    std::map<std::string, float> animations;
    for (const char* state : {"logo", "home", "back"}) {
        animations[std::string("idle-") + state] = 2.0f;
        animations[std::string("deactivated-") + state] = 1.0f;
        animations[std::string("depress-") + state] = 0.25f;
    }
    return SkeletonData::Create("nav_button", animations);
}

SkeletonDataPtr BuyButtonArt(const char* name, const char* idle, const char* depress) {
    return SkeletonData::Create(name, {{idle, 2.0f}, {depress, 0.25f}});
}

TopBarManager* BuildTopBar(GameObject* root, NavButtonWidget*& navOut, GameObject* viewport) {
    GameObject* bar = Bar("TopBar", root, (kScreen.y - kTopBarHeight) / 2, kTopBarHeight, "top_bar");
    auto* manager = bar->AddComponent<TopBarManager>();
    // The centre lies at -960 + 90 = -870, so the 140 wide button starts 20 in from the bar's left
    // edge.
    GameObject* nav = Box("NavButton", bar, {-kScreen.x / 2 + 90, 0}, {140, 100});
    nav->AddComponent<Image>()->SetSprite(Sprite::Create("nav_button", 140, 100));
    auto* widget = nav->AddComponent<NavButtonWidget>();
    widget->button = nav->AddComponent<Button>();
    widget->buttonAnim = nav->AddComponent<SkeletonAnimation>();
    widget->buttonAnim->skeletonData = NavButtonArt();
    widget->viewport = viewport;
    navOut = widget;
    // Made last, so it lies over the bar's controls when shown.
    manager->scrim = BarScrim(bar, {kScreen.x, kTopBarHeight});
    return manager;
}

BottomBarManager* BuildBottomBar(GameObject* root) {
    // The centre is at -(1080 - 140) / 2 = -470, which puts the bar between -540 and -400.
    GameObject* bar = Bar("BottomBar", root, -(kScreen.y - kBottomBarHeight) / 2, kBottomBarHeight, "bottom_bar");
    auto* manager = bar->AddComponent<BottomBarManager>();

    GameObject* buy = Box("BuyButton", bar, {0, 0}, {360, 110});
    buy->AddComponent<Image>()->SetSprite(Sprite::Create("buy_button", 360, 110));
    auto* controller = buy->AddComponent<BottomBarButtonController>();
    controller->button = buy->AddComponent<Button>();
    controller->buttonGraphic = buy->AddComponent<SkeletonAnimation>();
    controller->normalBuyButton =
        BuyButtonArt("buy_button", BottomBarButtonController::BUY_IDLE, BottomBarButtonController::BUY_DEPRESS);
    controller->saleBuyButton =
        BuyButtonArt("sale_button", BottomBarButtonController::SALE_IDLE, BottomBarButtonController::SALE_DEPRESS);
    controller->buyButtonMaterial = "buy_button_material";
    controller->saleButtonMaterial = "sale_button_material";
    // The graphic starts in the normal look to agree with isSale, which is false until a
    // sale-status event says otherwise.
    controller->buttonGraphic->skeletonData = controller->normalBuyButton;
    controller->buttonGraphic->material = controller->buyButtonMaterial;
    controller->buttonGraphic->startingAnimation = BottomBarButtonController::BUY_IDLE;
    manager->buyButtonObject = buy;
    manager->buyButton = controller->button;

    manager->saleButton = MakeButton(bar, "SaleButton", "SALE", {0, 0}, {360, 110});
    manager->saleButtonObject = &manager->saleButton->Object();
    // Has the buy button's place and size, so it starts hidden; SetBottomSaleButton swaps the two.
    manager->saleButtonObject->SetActive(false);
    manager->secondaryBonusObject = &MakeButton(bar, "SecondaryBonus", "BONUS", {-500, 0}, {240, 100})->Object();
    manager->vipButtonObject = &MakeButton(bar, "VIPButton", "VIP", {500, 0}, {200, 100})->Object();
    manager->vaultButtonObject = &MakeButton(bar, "VaultButton", "VAULT", {760, 0}, {200, 100})->Object();
    manager->scrim = BarScrim(bar, {kScreen.x, kBottomBarHeight});
    return manager;
}

NewsTicker* BuildNewsStrip(GameObject* root) {
    // -540 + 140 + 30 = -370: the strip spans -400 to -340 and rests on the bottom bar's upper
    // edge.
    const float y = -(kScreen.y / 2) + kBottomBarHeight + kStripHeight / 2;
    GameObject* strip = Box("NewsTicker", root, {0, y}, {kScreen.x, kStripHeight});
    strip->AddComponent<Image>()->SetSprite(Sprite::Create("news_strip", static_cast<int>(kScreen.x), 60));
    auto* ticker = strip->AddComponent<NewsTicker>();
    ticker->scrollView = strip->AddComponent<ScrollRect>();
    // Both directions are off because NewsTicker moves the row itself by writing its
    // anchoredPosition.
    ticker->scrollView->horizontal = false;
    ticker->scrollView->vertical = false;
    GameObject* viewport = FullScreen("Viewport", strip);
    ticker->scrollView->viewport = viewport;
    // The row sits with its left edge at the strip's left edge when its x is half its width.
    GameObject* row = GameObject::Create("Row", viewport);
    auto& t = row->Transform();
    t.anchorMin = t.anchorMax = {0, 0.5f};
    // The width starts at zero and comes from the content once the layout is rebuilt; NewsTicker
    // forces that rebuild before it reads the width.
    t.sizeDelta = {0, kStripHeight};
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->childControlWidth = true;
    layout->fitWidthToContent = true;
    layout->spacing = 80;
    layout->padding = {40, 40, 0, 0};
    layout->childAlignment = TextAnchor::MiddleLeft;
    ticker->scrollView->content = row;
    ticker->layoutGroup = layout;
    ticker->layoutRect = &row->Transform();
    ticker->TickerTextTemplate = kTickerTextTemplate;
    return ticker;
}

GameObject* BuildTickerText(GameObject* parent) {
    GameObject* item = Box(kTickerTextTemplate, parent, {0, 0}, {100, kStripHeight - 10});
    auto* button = item->AddComponent<Button>();
    // NewsTicker turns this on for an item that carries an action; the others stay plain text.
    button->interactable = false;
    auto* text = item->AddComponent<Text>();
    text->fontSize = 32;
    // The headline itself is what the player taps.
    text->raycastTarget = true;
    return item;
}

} // namespace

void Register(Platform::Engine& engine) { engine.RegisterTemplate(kTickerTextTemplate, BuildTickerText); }

Parts Build(GameObject* viewport) {
    Parts parts;
    auto* engine = Platform::Engine::Current();
    // Without an engine every pointer in the result stays null, which callers have to expect.
    if (!engine) return parts;
    engine->BuildTree([&] {
        GameObject* root = engine->FindByName(kRootName);
        // The canvas settings are applied only to a root made here; one already in the scene keeps
        // its own sorting.
        const bool made = root == nullptr;
        if (made) {
            root = FullScreen(kRootName, nullptr);
            auto* canvas = root->AddComponent<Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 10;
        }
        parts.newsTicker = BuildNewsStrip(root);
        parts.bottomBar = BuildBottomBar(root);
        parts.topBar = BuildTopBar(root, parts.navButton, viewport);
        // Drawn first, so the widgets already on the chrome canvas (the settings button) stay on top.
        parts.newsTicker->Object().SetSiblingIndex(0);
        parts.bottomBar->Object().SetSiblingIndex(1);
        parts.topBar->Object().SetSiblingIndex(2);
        return made ? root : nullptr;
    });
    return parts;
}

} // namespace LobbyChromeScene

/*
 * Builds the lobby row and the templates of its columns and buttons in code. NavButtons is the
 * table that ties the two halves together: Register turns each entry into a builder stored under
 * the entry's template name, and BuildRow gives an equal table to the navigator, which picks an
 * entry and instantiates it by that name. Register therefore has to run before the navigator
 * builds its first columns. The button builders start from ButtonBase and add the parts of their
 * own kind.
 */
#include "lobby/navigator/LobbyRowTemplates.h"

#include <string>

#include "lobby/navigator/NavGridButtonGame.h"
#include "lobby/navigator/NavGridButtonKinds.h"
#include "lobby/navigator/NavGridButtonSale.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using CommonValues::LobbyType;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace LobbyRowTemplates {
namespace {

// NavButtons makes a game and a lobby entry for each value here. A lobby type left out would have
// no entry, and FindTemplate would return null for its buttons.
constexpr LobbyType kAllLobbyTypes[] = {LobbyType::notapplicable, LobbyType::table,    LobbyType::slots,
                                        LobbyType::featured,      LobbyType::kestro,   LobbyType::instantwin,
                                        LobbyType::sports,        LobbyType::limitedtime, LobbyType::new_,
                                        LobbyType::popular,       LobbyType::hot};

// Two small buttons with the column's spacing of 20 are as tall as one large frame: 340 + 20 + 340
// = 700. Every size other than small gets the tall frame.
Vec2 SizeOf(ButtonSize size) { return size == ButtonSize::small ? Vec2{360, 340} : Vec2{360, 700}; }

// The name is the key under which Register stores a builder and the navigator asks for it. Type,
// size and lobby type all go in, so that entries differing in one of them do not share a template.
std::string TemplateName(ButtonType type, ButtonSize size, LobbyType lobbyType) {
    return "NavButton." + std::string(ToString(type)) + "." + std::string(ToString(size)) + "." +
           std::string(CommonValues::ToString(lobbyType));
}

// Changes only the letters a to z, so "slots" becomes "SLOTS" while digits, signs and bytes
// outside ASCII stay as they are.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// The parts every kind shares: the frame picture, the press, the coming-soon mark and the banner.
GameObject* ButtonBase(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                       NavGridButton* (*attach)(GameObject*)) {
    // The caller passes the function that adds the component, so each kind gets its own class
    // while the wiring below works on the common base.
    GameObject* root = Box(name, parent, {0, 0}, size);
    root->AddComponent<Image>()->SetSprite(Sprite::Create(sprite, size.x, size.y));
    auto* button = root->AddComponent<Button>();
    NavGridButton* grid = attach(root);
    grid->button = button;
    // The listener holds the component weakly, so a press after the component is gone does
    // nothing.
    button->AddListener([weak = Platform::Weak<NavGridButton>(grid)] {
        if (auto* g = weak.Get()) g->OnButtonPressed();
    });
    auto* figure = root->AddComponent<SkeletonAnimation>();
    figure->skeletonData = SkeletonData::Create(sprite, {{"Idle", 2.0f}, {NavGridButton::INACTIVE, 0.5f}});
    figure->startingAnimation = "Idle";
    grid->skeletonAnimation = figure;
    // Half the frame height less half the banner's own 80 puts it flush with the top: for a height
    // of 700 the centre is at 310 and the upper edge at 350.
    GameObject* banner = Box("NavigationBanner", root, {0, size.y / 2 - 40}, {size.x, 80});
    grid->navigationBanner = banner->AddComponent<SkeletonAnimation>();
    banner->SetActive(false);
    GameObject* soon = Box("ComingSoon", root, {0, 0}, size);
    grid->comingSoonImage = soon->AddComponent<Image>();
    grid->comingSoonImage->SetSprite(Sprite::Create("coming_soon", size.x, size.y));
    // The banner and this mark are both built hidden, so a fresh button shows neither until
    // something turns them on.
    soon->SetActive(false);
    return root;
}

// Gives each component class a plain function of the same signature, which ButtonBase can take as
// a pointer.
template <class T>
NavGridButton* Attach(GameObject* object) {
    return object->AddComponent<T>();
}

GameObject* BuildGame(GameObject* parent, ButtonSize size, const std::string& name) {
    const Vec2 s = SizeOf(size);
    GameObject* root = ButtonBase(parent, name, "nav_game_frame", s, &Attach<NavGridButtonGame>);
    auto* game = root->GetComponent<NavGridButtonGame>();
    game->gameButtonImage = Box("Picture", root, {0, 0}, s)->AddComponent<Image>();
    // Measured from the lower edge, so the logo keeps its distance in both sizes: the centre is at
    // -100 in the small frame and at -280 in the tall one.
    game->gameLogoImage = Box("Logo", root, {0, -s.y / 2 + 70}, {s.x - 40, 110})->AddComponent<Image>();
    game->outline = Box("Outline", root, {0, 0}, s)->AddComponent<SkeletonAnimation>();
    game->outline->skeletonData = SkeletonData::Create("neon_outline", {{"idle", 1.5f}});
    game->outline->startingAnimation = "idle";
    // Only prepared here; the outline starts with the "neon_outline" data set above.
    game->locked_neon = SkeletonData::Create("locked_neon", {{"idle", 1.5f}});
    game->machineBanner = Box("MachineBanner", root, {0, s.y / 2 - 30}, {s.x, 60})->AddComponent<SkeletonAnimation>();
    game->timerBox = Box("TimerBox", root, {0, -s.y / 2 + 20}, {220, 44});
    game->timerBox->AddComponent<Image>()->SetSprite(Sprite::Create("timer_box", 220, 44));
    // The text is a child of the box, so hiding the box on the next line hides the text with it.
    game->timerText = Label(game->timerBox, "TimerText", "", {0, 0}, {220, 44}, 26);
    game->timerBox->SetActive(false);
    // The coming-soon mark lies above the pictures.
    game->comingSoonImage->Object().SetAsLastSibling();
    return root;
}

// The lobby type supplies both the picture name and the caption, so one builder serves all lobby
// kinds.
GameObject* BuildLobby(GameObject* parent, ButtonSize size, LobbyType lobbyType, const std::string& name) {
    const Vec2 s = SizeOf(size);
    GameObject* root = ButtonBase(parent, name, "nav_lobby_" + std::string(CommonValues::ToString(lobbyType)), s,
                                  &Attach<NavGridButtonLobby>);
    Label(root, "Label", Upper(CommonValues::ToString(lobbyType)), {0, 0}, {s.x, 80}, 44);
    // The label was added after the shared parts, so the mark has to move to the end again or the
    // caption would cover it. The favourites, spotlight and sale builders do the same.
    root->GetComponent<NavGridButton>()->comingSoonImage->Object().SetAsLastSibling();
    return root;
}

GameObject* BuildFavorites(GameObject* parent, ButtonSize size, const std::string& name) {
    const Vec2 s = SizeOf(size);
    GameObject* root = ButtonBase(parent, name, "nav_favorites", s, &Attach<NavGridButtonFavorites>);
    Label(root, "Label", "FAVORITES", {0, 0}, {s.x, 80}, 44);
    root->GetComponent<NavGridButton>()->comingSoonImage->Object().SetAsLastSibling();
    return root;
}

GameObject* BuildSpotlight(GameObject* parent, ButtonSize size, const std::string& name) {
    const Vec2 s = SizeOf(size);
    GameObject* root = ButtonBase(parent, name, "nav_spotlight", s, &Attach<NavGridSpotlight>);
    Label(root, "Label", "SPOTLIGHT", {0, 0}, {s.x, 80}, 44);
    root->GetComponent<NavGridButton>()->comingSoonImage->Object().SetAsLastSibling();
    return root;
}

GameObject* BuildSale(GameObject* parent, ButtonSize size, const std::string& name) {
    const Vec2 s = SizeOf(size);
    GameObject* root = ButtonBase(parent, name, "nav_sale", s, &Attach<NavGridButtonSale>);
    auto* sale = root->GetComponent<NavGridButtonSale>();
    auto* art = Box("TitleArt", root, {0, s.y / 2 - 70}, {s.x, 120})->AddComponent<SkeletonAnimation>();
    // Both fields point to the same animation component, so a change made through one shows
    // through the other.
    sale->currentSkeletonAsset = art;
    sale->animatedText = art;
    // Each title has its own data with a single clip, named by the constant in NavGridButtonSale.
    // A clip started under another title's name would not be found in it.
    sale->newPlayerSale = SkeletonData::Create("sale_title_newplayer", {{NavGridButtonSale::IDLE_NEWPLAYER, 2.0f}});
    sale->specialDeal = SkeletonData::Create("sale_title_specialdeal", {{NavGridButtonSale::IDLE_SPECIALDEAL, 2.0f}});
    sale->limitedTime = SkeletonData::Create("sale_title_limited", {{NavGridButtonSale::IDLE_LIMITED, 2.0f}});
    sale->newReleaseSale = SkeletonData::Create("sale_title_newrelease", {{NavGridButtonSale::IDLE_NEWRELEASE, 2.0f}});
    sale->theBigDeal = SkeletonData::Create("sale_title_bigdeal", {{NavGridButtonSale::IDLE_BIGDEAL, 2.0f}});
    sale->creditsAmountText = Label(root, "Credits", "", {0, 20}, {s.x, 70}, 48);
    // This box and the saving beside it are each 160 wide and centred at -80 and 80, so they meet
    // in the middle and fill 320 of the frame's 360.
    sale->originalPrice = Label(root, "OriginalPrice", "", {-80, -60}, {160, 50}, 30);
    sale->savingPercentage = Label(root, "Saving", "", {80, -60}, {160, 50}, 30);
    // In the small frame the centre lies at -170 + 50 = -120, so the upper edge at -85 just
    // touches the lower edge of the original price. A taller box or a higher place would overlap
    // there.
    sale->priceText = Label(root, "Price", "", {0, -s.y / 2 + 50}, {s.x - 40, 70}, 44);
    sale->comingSoonImage->Object().SetAsLastSibling();
    return root;
}

GameObject* BuildColumn(GameObject* parent) {
    GameObject* column = Box(kColumn, parent, {0, 0}, kColumnSize);
    auto* stack = column->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 20;
    stack->childAlignment = TextAnchor::MiddleCenter;
    return column;
}

} // namespace

// Each size gives 11 game, 11 lobby and 3 other entries, 50 in all. There is no large entry
// because FindTemplate turns large into medium. Favourites, spotlight and sale exist only as
// notapplicable, so they match only when the catalogue reports that lobby type for the item.
std::vector<LobbyNavigator::NavButton> NavButtons() {
    std::vector<LobbyNavigator::NavButton> entries;
    for (ButtonSize size : {ButtonSize::small, ButtonSize::medium}) {
        for (ButtonType type : {ButtonType::game, ButtonType::lobby})
            for (LobbyType lobbyType : kAllLobbyTypes)
                entries.push_back({size, type, lobbyType, TemplateName(type, size, lobbyType)});
        for (ButtonType type : {ButtonType::favoriteGames, ButtonType::spotlightGames, ButtonType::sale})
            entries.push_back({size, type, LobbyType::notapplicable, TemplateName(type, size, LobbyType::notapplicable)});
    }
    return entries;
}

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kColumn, &BuildColumn);
    for (const auto& entry : NavButtons()) {
        const std::string name = entry.buttonTemplate;
        // Size and lobby type are copied into each builder, which is called long after the
        // temporary list from NavButtons is gone.
        const ButtonSize size = entry.size;
        const LobbyType lobbyType = entry.lobbyType;
        std::function<GameObject*(GameObject*)> builder;
        switch (entry.btntype) {
        case ButtonType::game: builder = [=](GameObject* p) { return BuildGame(p, size, "GameButton"); }; break;
        case ButtonType::lobby: builder = [=](GameObject* p) { return BuildLobby(p, size, lobbyType, "LobbyButton"); }; break;
        case ButtonType::favoriteGames: builder = [=](GameObject* p) { return BuildFavorites(p, size, "FavoritesButton"); }; break;
        case ButtonType::spotlightGames: builder = [=](GameObject* p) { return BuildSpotlight(p, size, "SpotlightButton"); }; break;
        case ButtonType::sale: builder = [=](GameObject* p) { return BuildSale(p, size, "SaleButton"); }; break;
        // Inside the switch this continues the loop, so no empty builder is registered for the
        // type.
        case ButtonType::event: continue;
        }
        engine.RegisterTemplate(name, builder);
    }
}

// Returns null without an engine. The tree builder sets the navigator through a captured
// reference, so the returned pointer relies on BuildTree running it before it returns.
LobbyNavigator* BuildRow() {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) return nullptr;
    LobbyNavigator* navigator = nullptr;
    engine->BuildTree([&] {
        GameObject* canvasObject = FullScreen("LobbyRow", nullptr);
        canvasObject->AddComponent<Canvas>();
        // Between the top bar and the news ticker over the bottom bar.
        GameObject* row = Box(kRow, canvasObject, {0, 40}, {1920, 740});
        // The scroll component sits on the same object as the navigator, because AlignRow looks
        // for it on its own object.
        auto* scroll = row->AddComponent<ScrollRect>();
        scroll->vertical = false;
        GameObject* viewport = FullScreen("Viewport", row);
        GameObject* content = FullScreen("Content", viewport);
        content->Transform().pivot = {0, 0.5f};
        auto* layout = content->AddComponent<HorizontalLayoutGroup>();
        // BuildColumns reads this spacing back from the layout when it adds up the row's width.
        layout->spacing = kColumnSpacing;
        layout->childAlignment = TextAnchor::MiddleCenter;
        // The Viewport object is what scrolls and the row is the window it moves in. That is why
        // AlignRow widens the viewport to the full width of the columns along with the content.
        scroll->content = Platform::Weak<GameObject>(viewport);
        scroll->viewport = Platform::Weak<GameObject>(row);
        navigator = row->AddComponent<LobbyNavigator>();
        navigator->columnTemplate = kColumn;
        navigator->subLobbyTemplate = kSubLobby;
        navigator->favoritesSubLobbyTemplate = kFavoritesSubLobby;
        navigator->viewport = viewport;
        navigator->content = content;
        navigator->hlGroup = layout;
        navigator->navButtonsList = NavButtons();
        return canvasObject;
    });
    return navigator;
}

} // namespace LobbyRowTemplates

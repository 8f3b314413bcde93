#include "lobby/sublobby/SubLobbyTemplates.h"

#include <string>

#include "lobby/navigator/LobbyRowTemplates.h"
#include "lobby/sublobby/CasinoSubLobby.h"
#include "lobby/sublobby/DragHandler.h"
#include "lobby/sublobby/FavoritesSubLobby.h"
#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SquareGameButtonColumn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace SubLobbyTemplates {
namespace {

constexpr Vec2 kTall{320, 640};
constexpr Vec2 kSquare{320, 310};

struct ButtonParts {
    bool tall = true;
    bool closeButton = false;
    bool draggable = false;
};

GameObject* BuildButton(GameObject* parent, const std::string& name, ButtonParts parts) {
    const Vec2 s = parts.tall ? kTall : kSquare;
    GameObject* root = Box(name, parent, {0, 0}, s);
    auto* game = root->AddComponent<GameButton>();
    game->isTall = parts.tall;
    GameObject* press = Box("Button", root, {0, 0}, s);
    press->AddComponent<Image>()->SetSprite(Sprite::Create("game_button_frame", s.x, s.y));
    press->AddComponent<Button>();
    press->AddComponent<LongPressHandler>()->parent = game;
    game->button = press;
    game->gameButtonImage = Box("Picture", press, {0, 0}, s)->AddComponent<Image>();
    game->gameButtonImage->raycastTarget = false;
    game->gameLogoImage = Box("Logo", press, {0, -s.y / 2 + 60}, {s.x - 40, 100})->AddComponent<Image>();
    game->gameLogoImage->raycastTarget = false;
    game->banner = Box("Banner", root, {0, s.y / 2 - 30}, {s.x, 60})->AddComponent<SkeletonAnimation>();
    GameObject* lock = Box("Lock", root, {0, 0}, {s.x, 60});
    game->unlockLevelText = Label(lock, "UnlockLevel", "", {0, 0}, {s.x, 60}, 30);
    GameObject* tag = Box("FavoriteTag", root, {s.x / 2 - 40, -s.y / 2 + 40}, {70, 70});
    tag->AddComponent<Image>()->SetSprite(Sprite::Create("favorite_tag", 70, 70));
    game->favoriteTag = tag;
    GameObject* heart = Box("Heart", tag, {0, 0}, {70, 70});
    heart->AddComponent<Image>()->SetSprite(Sprite::Create("heart", 70, 70));
    game->heartButton = heart->AddComponent<Button>();
    game->heartIcon = heart->AddComponent<SkeletonAnimation>();
    game->heartIcon->skeletonData =
        SkeletonData::Create("heart", {{GameButton::FAV_IDLE_ON, 0.5f}, {GameButton::FAV_IDLE_OFF, 0.5f}});
    game->heartIcon->startingAnimation = GameButton::FAV_IDLE_OFF;
    game->addedMessageTemplate = kAddedMessage;
    if (parts.closeButton) game->closeButtonTemplate = kCloseButton;
    if (parts.draggable) root->AddComponent<Morrowgate::KestroCasino::DragHandler>();
    return root;
}

GameObject* BuildColumn(GameObject* parent) {
    GameObject* column = Box("SquareColumn", parent, {0, 0}, kTall);
    auto* stack = column->AddComponent<VerticalLayoutGroup>();
    stack->spacing = kTall.y - 2 * kSquare.y;
    stack->childAlignment = TextAnchor::UpperCenter;
    column->AddComponent<SquareGameButtonColumn>()->squareButtonTemplate = kSquareButton;
    return column;
}

GameObject* BuildClose(GameObject* parent) {
    GameObject* close = Box("CloseButton", parent, {130, 290}, {60, 60});
    close->AddComponent<Image>()->SetSprite(Sprite::Create("close_x", 60, 60));
    close->AddComponent<Button>();
    return close;
}

GameObject* BuildAddedMessage(GameObject* parent) {
    GameObject* message = Box("AddedMessage", parent, {0, 0}, {300, 60});
    auto* picture = message->AddComponent<Image>();
    picture->SetSprite(Sprite::Create("added_to_favorites", 300, 60));
    picture->raycastTarget = false;
    Label(message, "Text", "Added to Favorites", {0, 0}, {300, 60}, 28);
    return message;
}

// The strip of a sub-lobby: a horizontal scroll view over the background, returning its content.
GameObject* BuildStrip(GameObject* root, ScrollRect** scrollOut) {
    GameObject* view = FullScreen("Scroll", root);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* viewport = FullScreen("Viewport", view);
    GameObject* content = FullScreen("Content", viewport);
    content->Transform().pivot = {0, 0.5f};
    content->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    content->Transform().sizeDelta = {0, kTall.y};
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleLeft;
    scroll->content = Platform::Weak<GameObject>(content);
    scroll->viewport = Platform::Weak<GameObject>(viewport);
    if (scrollOut) *scrollOut = scroll;
    return content;
}

GameObject* BuildCasinoSubLobby(GameObject* parent) {
    GameObject* root = FullScreen("CasinoSubLobby", parent);
    auto* lobby = root->AddComponent<CasinoSubLobby>();
    lobby->TileableStripe = FullScreen("TileableStripe", root)->AddComponent<Image>();
    lobby->Lobbyfloor = Box("Lobbyfloor", root, {0, -300}, {1920, 140})->AddComponent<Image>();
    lobby->SlotsTileableStripe = Sprite::Create("slots_stripe", 1920, 740);
    lobby->SlotsLobbyfloor = Sprite::Create("slots_floor", 1920, 140);
    lobby->KestroTileableStripe = Sprite::Create("kestro_stripe", 1920, 740);
    lobby->KestroLobbyfloor = Sprite::Create("kestro_floor", 1920, 140);
    lobby->IWTileableStripe = Sprite::Create("iw_stripe", 1920, 740);
    lobby->IWLobbyfloor = Sprite::Create("iw_floor", 1920, 140);
    lobby->content = BuildStrip(root, nullptr);
    lobby->tallButtonTemplate = kTallButton;
    lobby->squareButtonLayoutTemplate = kSquareColumn;
    return root;
}

GameObject* BuildFavoritesSubLobby(GameObject* parent) {
    GameObject* root = FullScreen("FavoritesSubLobby", parent);
    FullScreen("TileableStripe", root)->AddComponent<Image>()->SetSprite(Sprite::Create("favorites_stripe", 1920, 740));
    ScrollRect* scroll = nullptr;
    GameObject* content = BuildStrip(root, &scroll);
    content->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->Transform().pivot = {0.5f, 0.5f};
    auto* lobby = root->AddComponent<FavoritesSubLobby>();
    lobby->tallButtonTemplate = kFavoriteButton;
    lobby->contentTransform = content;
    lobby->content = content->GetComponent<HorizontalLayoutGroup>();
    lobby->hlgroup = lobby->content;
    lobby->scrollRect = scroll;
    GameObject* edit = Box("EditButton", root, {860, 330}, {160, 70});
    edit->AddComponent<Image>()->SetSprite(Sprite::Create("edit_button", 160, 70));
    lobby->editButton = edit->AddComponent<SkeletonAnimation>();
    lobby->editButton->skeletonData =
        SkeletonData::Create("edit_button", {{FavoritesSubLobby::EDIT, 0.3f}, {FavoritesSubLobby::SAVE, 0.3f}});
    Platform::Weak<FavoritesSubLobby> self(lobby);
    edit->AddComponent<Button>()->AddListener([self] {
        if (auto* l = self.Get()) l->OnEditButtonPressed();
    });
    GameObject* help = Box("HelpButton", root, {-860, 330}, {70, 70});
    help->AddComponent<Image>()->SetSprite(Sprite::Create("help_button", 70, 70));
    help->AddComponent<Button>()->AddListener([self] {
        if (auto* l = self.Get()) l->OnHelpButtonPressed();
    });
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kTallButton, [](GameObject* p) { return BuildButton(p, "TallGameButton", {.tall = true}); });
    engine.RegisterTemplate(kSquareButton, [](GameObject* p) { return BuildButton(p, "SquareGameButton", {.tall = false}); });
    engine.RegisterTemplate(kSpotlightButton, [](GameObject* p) { return BuildButton(p, "SpotlightGameButton", {.tall = true}); });
    engine.RegisterTemplate(kSquareColumn, &BuildColumn);
    engine.RegisterTemplate(kCloseButton, &BuildClose);
    engine.RegisterTemplate(kAddedMessage, &BuildAddedMessage);
    engine.RegisterTemplate(kFavoriteButton, [](GameObject* p) {
        return BuildButton(p, "FavoriteGameButton", {.tall = true, .closeButton = true, .draggable = true});
    });
    engine.RegisterTemplate(LobbyRowTemplates::kSubLobby, &BuildCasinoSubLobby);
    engine.RegisterTemplate(LobbyRowTemplates::kFavoritesSubLobby, &BuildFavoritesSubLobby);
}

} // namespace SubLobbyTemplates

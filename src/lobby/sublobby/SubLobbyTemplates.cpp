/*
 * Builds the sub-lobby's object trees in code and registers each under a template name by which
 * other components instantiate it. A registered builder takes the parent, creates the objects,
 * adds components, fills their public fields and returns the root. Some components get only the
 * name of another template, as a column does for its square buttons, so that template must be
 * registered by the time they ask for it. Entries ties three dialog names to their templates, and
 * BuildSpotlightWidget puts the spotlight button under the lobby's chrome root.
 */
#include "lobby/sublobby/SubLobbyTemplates.h"

#include <map>
#include <string>

#include "lobby/chrome/LobbyChromeScene.h"
#include "lobby/navigator/LobbyRowTemplates.h"
#include "lobby/sublobby/CasinoSubLobby.h"
#include "lobby/sublobby/DragHandler.h"
#include "lobby/sublobby/FavoritesHelpDialog.h"
#include "lobby/sublobby/FavoritesSubLobby.h"
#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SpotlightDialog.h"
#include "lobby/sublobby/SpotlightGamesView.h"
#include "lobby/sublobby/SpotlightWidget.h"
#include "lobby/sublobby/SquareGameButtonColumn.h"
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
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace SubLobbyTemplates {
namespace {

constexpr Vec2 kTall{320, 640};
// As wide as a tall button, so a column of squares takes the same room in a strip as one tall
// button.
constexpr Vec2 kSquare{320, 310};

// The defaults describe a plain tall button; a registration names just the options in which its
// button differs.
struct ButtonParts {
    bool tall = true;
    bool closeButton = false;
    bool draggable = false;
};

// The root carries GameButton, while the child named Button takes the presses. Banner, lock and
// favourite tag hang on the root beside that child, not inside it. The GameButton fields set here
// are its links to these parts.
GameObject* BuildButton(GameObject* parent, const std::string& name, ButtonParts parts) {
    const Vec2 s = parts.tall ? kTall : kSquare;
    GameObject* root = Box(name, parent, {0, 0}, s);
    auto* game = root->AddComponent<GameButton>();
    game->isTall = parts.tall;
    GameObject* press = Box("Button", root, {0, 0}, s);
    press->AddComponent<Image>()->SetSprite(Sprite::Create("game_button_frame", s.x, s.y));
    press->AddComponent<Button>();
    // The long-press handler sits on the object that receives the press and reports to the
    // GameButton on the root through this pointer.
    press->AddComponent<LongPressHandler>()->parent = game;
    game->button = press;
    game->gameButtonImage = Box("Picture", press, {0, 0}, s)->AddComponent<Image>();
    // The picture covers the whole press area, so it is left out of raycasts and pointer hits go
    // to the frame image. The logo is treated alike.
    game->gameButtonImage->raycastTarget = false;
    // Offsets come from the size, so one builder serves both shapes: y is -320 + 60 = -260 on a
    // tall button and -155 + 60 = -95 on a square one.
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
    // The animation names are GameButton's own constants, so the art and the code that plays it
    // cannot drift apart.
    game->heartIcon->skeletonData =
        SkeletonData::Create("heart", {{GameButton::FAV_IDLE_ON, 0.5f}, {GameButton::FAV_IDLE_OFF, 0.5f}});
    game->heartIcon->startingAnimation = GameButton::FAV_IDLE_OFF;
    // Only the template's name is stored; the message object itself is not part of the button's
    // tree.
    game->addedMessageTemplate = kAddedMessage;
    // Without this option the field keeps its default, and the button knows no template for a
    // close cross.
    if (parts.closeButton) game->closeButtonTemplate = kCloseButton;
    if (parts.draggable) root->AddComponent<Morrowgate::KestroCasino::DragHandler>();
    return root;
}

// The column starts empty. SquareGameButtonColumn::Init later instantiates its squares from the
// template named here and orders them as siblings under the layout group.
GameObject* BuildColumn(GameObject* parent) {
    GameObject* column = Box("SquareColumn", parent, {0, 0}, kTall);
    auto* stack = column->AddComponent<VerticalLayoutGroup>();
    // The gap is what two squares leave of a tall button: 640 - 2 × 310 = 20. Changing either size
    // keeps the column's full height, provided two squares still fit.
    stack->spacing = kTall.y - 2 * kSquare.y;
    stack->childAlignment = TextAnchor::UpperCenter;
    column->AddComponent<SquareGameButtonColumn>()->squareButtonTemplate = kSquareButton;
    return column;
}

// The place is fixed for a tall button: 130 + 30 = 160 and 290 + 30 = 320 are half of kTall's
// width and height, so the cross ends in the top right corner. A new kTall needs new numbers here.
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
    // The picture lets pointer hits through, so it does not take presses meant for what it covers.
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
    // Pivot and anchors both sit at the middle of the left edge and the width starts at 0, so a
    // width set later extends the strip to the right.
    content->Transform().pivot = {0, 0.5f};
    content->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    content->Transform().sizeDelta = {0, kTall.y};
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleLeft;
    scroll->content = Platform::Weak<GameObject>(content);
    scroll->viewport = Platform::Weak<GameObject>(viewport);
    // The scroll component is optional output: the favourites keep it, the casino sub-lobby passes
    // null.
    if (scrollOut) *scrollOut = scroll;
    return content;
}

GameObject* BuildCasinoSubLobby(GameObject* parent) {
    GameObject* root = FullScreen("CasinoSubLobby", parent);
    auto* lobby = root->AddComponent<CasinoSubLobby>();
    lobby->TileableStripe = FullScreen("TileableStripe", root)->AddComponent<Image>();
    lobby->Lobbyfloor = Box("Lobbyfloor", root, {0, -300}, {1920, 140})->AddComponent<Image>();
    // Neither background image gets a sprite in this builder. The component receives three pairs
    // of stripe and floor instead, and the two images to put them on.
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
    // Overrides the left anchoring from BuildStrip, so that the favourites spread from the centre
    // to both sides as the width changes.
    content->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->Transform().pivot = {0.5f, 0.5f};
    auto* lobby = root->AddComponent<FavoritesSubLobby>();
    lobby->tallButtonTemplate = kFavoriteButton;
    lobby->contentTransform = content;
    // Both content and hlgroup point to the same layout group, while contentTransform is the
    // object that carries it.
    lobby->content = content->GetComponent<HorizontalLayoutGroup>();
    lobby->hlgroup = lobby->content;
    lobby->scrollRect = scroll;
    GameObject* edit = Box("EditButton", root, {860, 330}, {160, 70});
    edit->AddComponent<Image>()->SetSprite(Sprite::Create("edit_button", 160, 70));
    lobby->editButton = edit->AddComponent<SkeletonAnimation>();
    lobby->editButton->skeletonData =
        SkeletonData::Create("edit_button", {{FavoritesSubLobby::EDIT, 0.3f}, {FavoritesSubLobby::SAVE, 0.3f}});
    // Both button listeners below capture this weak handle, so a press that arrives after the
    // sub-lobby has gone does nothing.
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

SkeletonDataPtr Art(const std::string& name, std::map<std::string, float> animations) {
    return SkeletonData::Create(name, std::move(animations));
}

// Adds the skeleton to an object that may already carry an image or a button, and returns it for
// the caller to keep. No starting animation is chosen; callers that need one set it themselves.
SkeletonAnimation* Figure(GameObject* object, const std::string& art, std::map<std::string, float> animations) {
    auto* figure = object->AddComponent<SkeletonAnimation>();
    figure->skeletonData = Art(art, std::move(animations));
    return figure;
}

GameObject* BuildSpotlightDialog(GameObject* parent) {
    GameObject* root = FullScreen(kSpotlightDialog, parent);
    auto* dialog = root->AddComponent<SpotlightDialog>();
    FullScreen("Backdrop", root)->AddComponent<Image>()->SetSprite(Sprite::Create("spotlight_backdrop", 1920, 1080));
    // Lights and title share this set because StartAnims plays the transition on each and queues
    // the idle behind it. The fog goes straight to its idle loop and needs no transition.
    const std::map<std::string, float> transition = {{SpotlightDialog::ANIM_ON, 0.5f}, {SpotlightDialog::IDLE, 2.0f}};
    dialog->fogUnder = Figure(Box("FogUnder", root, {0, -380}, {1920, 200}), "spotlight_fog", {{SpotlightDialog::IDLE, 2.0f}});
    dialog->lights = Figure(Box("Lights", root, {0, 300}, {1920, 400}), "spotlight_lights", transition);
    GameObject* title = Box("Title", root, {0, 440}, {700, 120});
    dialog->title = Figure(title, "spotlight_title", transition);
    Label(title, "Label", "SPOTLIGHT", {0, 0}, {700, 120}, 64);

    GameObject* strip = Box("Strip", root, {0, -20}, {1800, 700});
    auto* scroll = strip->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // The width of 0 is a placeholder until SpotlightGamesView::Init has summed the buttons.
    GameObject* viewport = Box("Viewport", strip, {0, 0}, {0, 700});
    GameObject* content = Box("Content", viewport, {0, 0}, {0, 660});
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // The scroll moves the object named Viewport inside the fixed strip, because that object is
    // the one that grows with the games. At a width of 2150 in a strip of 1800, 350 units lie
    // outside and can be scrolled to.
    scroll->content = Platform::Weak<GameObject>(viewport);
    scroll->viewport = Platform::Weak<GameObject>(strip);
    auto* view = strip->AddComponent<SpotlightGamesView>();
    view->tallButtonTemplate = kSpotlightButton;
    view->viewport = viewport;
    view->content = content;
    // Set by hand, since the view's OnCreated can find the layout only if content is already
    // assigned by then.
    view->hlgroup = layout;
    dialog->spotlightLobby = view;

    GameObject* close = Box("CloseButton", root, {860, 440}, {120, 120});
    close->AddComponent<Image>()->SetSprite(Sprite::Create("back_button", 120, 120));
    dialog->closeButton = close->AddComponent<Button>();
    // The dialog waits for the press animation to complete before it closes, so that name has to
    // be in this set. The idle name has no constant and must be spelled the same in both lines.
    dialog->closeButtonAnim = Figure(close, "back_button", {{SpotlightDialog::BACK_DEPRESS, 0.25f}, {"idle-back", 2.0f}});
    dialog->closeButtonAnim->startingAnimation = "idle-back";
    return root;
}

GameObject* BuildFavoritesHelpDialog(GameObject* parent) {
    GameObject* root = FullScreen(kFavoritesHelpDialog, parent);
    auto* dialog = root->AddComponent<FavoritesHelpDialog>();
    // The dialog plays its open sound itself.
    dialog->isOpenSfxEnabled = false;
    GameObject* panel = Panel(root);
    Label(panel, "Title", "FAVORITES", {0, 230}, {800, 80}, 52);
    // Left empty for the dialog to fill through this field, unlike the fixed text of the
    // full-favourites dialog.
    dialog->middleText = Label(panel, "MiddleText", "", {0, 40}, {860, 220}, 36);
    dialog->closeButton = MakeButton(panel, "OkButton", "OK", {0, -200});
    return root;
}

GameObject* BuildMaxFavoritesDialog(GameObject* parent) {
    GameObject* root = FullScreen(kMaxFavoritesDialog, parent);
    auto* dialog = root->AddComponent<MaxFavoritesReachedDialog>();
    GameObject* panel = Panel(root);
    Label(panel, "Title", "FAVORITES FULL", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "Your favorites are full. Remove a game from your favorites to add another.", {0, 40},
          {860, 220}, 36);
    // The button is only handed to the dialog's field; no listener is attached here, and the same
    // goes for the other dialogs' close buttons.
    dialog->closeButton = MakeButton(panel, "OkButton", "OK", {0, -200});
    return root;
}

GameObject* BuildWidget(GameObject* parent) {
    GameObject* root = Box(kSpotlightWidget, parent, {700, 440}, {160, 110});
    root->AddComponent<Image>()->SetSprite(Sprite::Create("spotlight_widget", 160, 110));
    auto* widget = root->AddComponent<SpotlightWidget>();
    widget->button = root->AddComponent<Button>();
    // Deactivated until the spotlight has games.
    widget->button->interactable = false;
    // Covers both name sets and the deactivated look, because the widget switches between them at
    // run time on this one skeleton.
    widget->skeleton = Figure(root, "spotlight_widget",
                              {{SpotlightWidget::NEW_IDLE, 2.0f},
                               {SpotlightWidget::NEW_HOVER, 0.3f},
                               {SpotlightWidget::NEW_DEPRESS, 0.25f},
                               {SpotlightWidget::NEUTRAL_IDLE, 2.0f},
                               {SpotlightWidget::NEUTRAL_HOVER, 0.3f},
                               {SpotlightWidget::NEUTRAL_DEPRESS, 0.25f},
                               {SpotlightWidget::NEUTRAL_DEACTIVE, 1.0f}});
    // Agrees with the button's flag above until SetActiveLook changes the two together.
    widget->skeleton->startingAnimation = SpotlightWidget::NEUTRAL_DEACTIVE;
    Label(root, "Label", "SPOTLIGHT", {0, 0}, {160, 110}, 28);
    // The listener holds the widget weakly, so a press after its removal is ignored.
    Platform::Weak<SpotlightWidget> self(widget);
    widget->button->AddListener([self] {
        if (auto* w = self.Get()) w->OnSpotlightButtonPressed();
    });
    return root;
}

} // namespace

// Must run before anything instantiates these names: the spotlight strip, for one, makes no
// buttons while its template is unknown. The tall and spotlight entries build the same tree and
// differ only in the object's name.
void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kTallButton, [](GameObject* p) { return BuildButton(p, "TallGameButton", {.tall = true}); });
    engine.RegisterTemplate(kSquareButton, [](GameObject* p) { return BuildButton(p, "SquareGameButton", {.tall = false}); });
    engine.RegisterTemplate(kSpotlightButton, [](GameObject* p) { return BuildButton(p, "SpotlightGameButton", {.tall = true}); });
    engine.RegisterTemplate(kSquareColumn, &BuildColumn);
    engine.RegisterTemplate(kCloseButton, &BuildClose);
    engine.RegisterTemplate(kAddedMessage, &BuildAddedMessage);
    // Of the four button templates, this is the one with a close cross and dragging.
    engine.RegisterTemplate(kFavoriteButton, [](GameObject* p) {
        return BuildButton(p, "FavoriteGameButton", {.tall = true, .closeButton = true, .draggable = true});
    });
    engine.RegisterTemplate(LobbyRowTemplates::kSubLobby, &BuildCasinoSubLobby);
    engine.RegisterTemplate(LobbyRowTemplates::kFavoritesSubLobby, &BuildFavoritesSubLobby);
    engine.RegisterTemplate(kSpotlightDialog, &BuildSpotlightDialog);
    engine.RegisterTemplate(kFavoritesHelpDialog, &BuildFavoritesHelpDialog);
    engine.RegisterTemplate(kMaxFavoritesDialog, &BuildMaxFavoritesDialog);
    engine.RegisterTemplate(kSpotlightWidget, &BuildWidget);
}

// Each row needs a template name registered above. OpenSpotlightDialog searches the popup
// manager's list for SPOTLIGHT and gives up if the row is not there.
std::vector<PopupListEditor> Entries() {
    return {{DialogName::FAVORITES_HELP, kFavoritesHelpDialog, DialogPlacementLayer::MIDDLE, {}},
            {DialogName::MAX_FAVORITES, kMaxFavoritesDialog, DialogPlacementLayer::MIDDLE, {}},
            {DialogName::SPOTLIGHT, kSpotlightDialog, DialogPlacementLayer::MIDDLE, {}}};
}

// Returns null without an engine or when the template yields no widget. Each call instantiates a
// further widget, even when the chrome root already exists.
SpotlightWidget* BuildSpotlightWidget() {
    auto* engine = Platform::Engine::Current();
    if (!engine) return nullptr;
    GameObject* chrome = engine->FindByName(LobbyChromeScene::kRootName);
    if (!chrome) {
        // An existing chrome root is used with its own canvas; these sorting values apply only to
        // a root built here.
        chrome = engine->BuildTree([] {
            GameObject* object = FullScreen(LobbyChromeScene::kRootName, nullptr);
            auto* canvas = object->AddComponent<Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 10;
            return object;
        });
    }
    GameObject* made = engine->Instantiate(kSpotlightWidget, chrome);
    return made ? made->GetComponent<SpotlightWidget>() : nullptr;
}

} // namespace SubLobbyTemplates

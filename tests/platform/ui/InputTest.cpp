/*
 * Drives the UI through simulated pointers and checks which control takes a press, a tap, a drag
 * or a hover. Two parameterised suites build a small scene, let each case change it, then compare
 * the result of the tap with what the listeners counted, so a wrong report and a wrong click both
 * show. The plain tests after them cover release, listener removal, scrolling, text entry, toggles
 * and handlers that share an object. Draw order matters throughout: later siblings and later roots
 * lie on top unless a canvas sorts them otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

// A lobby with a button, and a dialog root above it with its own scrim and button.
struct Scene {
    GameObject* lobby;
    GameObject* lobbyButton;
    Button* button;
    GameObject* dialog;
    GameObject* scrim;
    Button* dialogButton;
    // The test's listeners hold references to the scene and bump these counters, so the scene has
    // to outlive the taps.
    int clicks = 0;
    int dialogClicks = 0;
};

// One change to the scene and the taps expected to get through after it. The dialog's expectation
// is compared only when its button is active, so in cases that leave the dialog closed its value
// has no effect.
struct TapCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    bool lobbyReached;
    bool dialogReached;
};

class TapTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<TapCase> {
protected:
    // The order of creation sets what covers what: the dialog root comes after the lobby and so
    // lies above it, and the scrim comes before the Ok button and so lies below it. An open dialog
    // therefore blocks the lobby but not its own button.
    Scene MakeScene() {
        Scene s;
        s.lobby = GameObject::Create("Lobby");
        s.lobbyButton = GameObject::Create("Play", s.lobby);
        s.button = s.lobbyButton->AddComponent<Button>();
        s.dialog = GameObject::Create("Dialog");
        s.scrim = GameObject::Create("Scrim", s.dialog);
        s.scrim->AddComponent<ModalScrim>();
        s.dialogButton = GameObject::Create("Ok", s.dialog)->AddComponent<Button>();
        // Beside the lobby button, so each tap lands on its own button unless something covers it.
        s.dialogButton->Object().Transform().anchoredPosition = {300, 0};
        // Closed by default, so a case has to open the dialog before its scrim can block anything.
        s.dialog->SetActive(false);
        return s;
    }
};

TEST_P(TapTest, ReachesOnlyAnOpenInteractableButtonNotUnderAScrim) {
    Scene s = MakeScene();
    s.button->AddListener([&] { ++s.clicks; });
    s.dialogButton->AddListener([&] { ++s.dialogClicks; });
    // Runs after the listeners are in place, so a case changes only whether the tap gets through,
    // not whether anyone would hear it.
    GetParam().arrange(s);
    EXPECT_EQ(UI::Input::Tap(*s.lobbyButton), GetParam().lobbyReached);
    EXPECT_EQ(s.clicks, GetParam().lobbyReached ? 1 : 0);
    // A closed dialog has no button to tap, so the second half is skipped for it.
    if (s.dialogButton->Object().ActiveInHierarchy()) {
        EXPECT_EQ(UI::Input::Tap(s.dialogButton->Object()), GetParam().dialogReached);
        EXPECT_EQ(s.dialogClicks, GetParam().dialogReached ? 1 : 0);
    }
}

// The scrim blocks by draw order and not by parentage: moved last in its own dialog it covers the
// Ok button too, and with the dialog placed first under the lobby it falls below the Play button
// and blocks nothing there. Switching off the scrim component alone, with its object still active,
// also frees the lobby.
INSTANTIATE_TEST_SUITE_P(Rules, TapTest, ::testing::Values(
    TapCase{"Plain", [](Scene&) {}, true, false},
    TapCase{"ParentInactive", [](Scene& s) { s.lobby->SetActive(false); }, false, false},
    TapCase{"SwitchedOff", [](Scene& s) { s.button->SetEnabled(false); }, false, false},
    TapCase{"NotInteractable", [](Scene& s) { s.button->interactable = false; }, false, false},
    TapCase{"GroupNotInteractable", [](Scene& s) { s.lobby->AddComponent<CanvasGroup>()->interactable = false; }, false, false},
    TapCase{"GroupLetsRaysThrough", [](Scene& s) { s.lobby->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false, false},
    TapCase{"DialogOpen", [](Scene& s) { s.dialog->SetActive(true); }, false, true},
    TapCase{"ScrimSwitchedOff", [](Scene& s) { s.dialog->SetActive(true); s.scrim->GetComponent<ModalScrim>()->SetEnabled(false); }, true, true},
    TapCase{"ScrimDrawnAboveDialogContent", [](Scene& s) { s.dialog->SetActive(true); s.scrim->SetAsLastSibling(); }, false, false},
    TapCase{"LobbyCanvasSortedAbove", [](Scene& s) {
        s.dialog->SetActive(true);
        // Order 5 lifts the whole lobby over the dialog's scrim. Both buttons are then reachable,
        // because they stand 300 apart and the dialog's button is still above its own scrim.
        s.lobby->AddComponent<Canvas>()->sortingOrder = 5;
    }, true, true},
    TapCase{"DialogRootMovedUnderLobby", [](Scene& s) { s.dialog->SetActive(true); s.dialog->SetParent(s.lobby); s.dialog->SetAsFirstSibling(); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A button at the screen's centre and whatever the case puts around it.
struct HitCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    std::function<void(GameObject& button)> arrange;
    bool clicked;
};

class HitTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<HitCase> {};

// Makes a drawn object that catches taps by default. Without a position it sits at its parent's
// centre, right over a button left at its own default place.
GameObject* Picture(const char* name, GameObject* parent = nullptr) {
    auto* object = GameObject::Create(name, parent);
    object->AddComponent<Image>();
    return object;
}

TEST_P(HitTest, TheTopmostTargetUnderThePointTakesTheTap) {
    auto* root = GameObject::Create("Root");
    // The root fills the screen, so offsets of its children are measured from the screen's centre.
    root->Transform().Stretch();
    auto* button = GameObject::Create("Button", root)->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // Covers made here come after the button among the root's children, and so lie above it unless
    // the case reorders or sorts them.
    GetParam().arrange(button->Object());
    EXPECT_EQ(UI::Input::Tap(button->Object()), GetParam().clicked);
    EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0);
}

// A cover must be an enabled raycast target, lie above the button and contain the tapped point to
// take the tap away. Each case that expects a click breaks one of these conditions, or puts the
// picture on the button itself, where the tap passes up to the parent.
INSTANTIATE_TEST_SUITE_P(Rules, HitTest, ::testing::Values(
    HitCase{"Plain", [](GameObject&) {}, true},
    HitCase{"OpaquePictureAbove", [](GameObject& b) { Picture("Cover", b.Parent()); }, false},
    HitCase{"TransparentPictureAboveStillCatches", [](GameObject& b) {
        // Alpha changes only what is seen, so an invisible picture still catches the tap.
        Picture("Cover", b.Parent())->GetComponent<Image>()->SetAlpha(0);
    }, false},
    HitCase{"FullScreenPictureInALaterRoot", [](GameObject&) { Picture("Loading")->Transform().Stretch(); }, false},
    HitCase{"PictureThatIsNotATarget", [](GameObject& b) { Picture("Cover", b.Parent())->GetComponent<Image>()->raycastTarget = false; }, true},
    HitCase{"PictureSwitchedOff", [](GameObject& b) { Picture("Cover", b.Parent())->GetComponent<Image>()->SetEnabled(false); }, true},
    HitCase{"PictureBeside", [](GameObject& b) { Picture("Cover", b.Parent())->Transform().anchoredPosition = {200, 0}; }, true},
    HitCase{"PictureDrawnBelow", [](GameObject& b) { Picture("Back", b.Parent())->SetAsFirstSibling(); }, true},
    HitCase{"LabelAboveIsDecoration", [](GameObject& b) {
        GameObject::Create("Label", b.Parent())->AddComponent<Text>()->SetText("PLAY");
    }, true},
    HitCase{"LabelMadeATarget", [](GameObject& b) {
        // Text lets taps through by default, as the case before shows; once made a target it
        // covers the button like a picture.
        GameObject::Create("Label", b.Parent())->AddComponent<Text>()->raycastTarget = true;
    }, false},
    HitCase{"PictureInAGroupThatLetsRaysThrough", [](GameObject& b) {
        // The group sits on the cover itself, so only the cover stops catching; the button is
        // outside the group.
        Picture("Cover", b.Parent())->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    }, true},
    HitCase{"PictureSortedBelow", [](GameObject& b) {
        auto* canvas = Picture("Cover", b.Parent())->AddComponent<Canvas>();
        // The canvas is nested under the root, so it asks for its own sorting; order -1 then puts
        // the cover below the button even though it is the later sibling.
        canvas->overrideSorting = true;
        canvas->sortingOrder = -1;
    }, true},
    HitCase{"ButtonSortedAbove", [](GameObject& b) {
        // The cover is still the later sibling here, and only the button's own order of 5 brings
        // it back on top.
        Picture("Cover", b.Parent());
        auto* canvas = b.AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 5;
    }, true},
    HitCase{"IconOnTheButtonPassesTheTapUp", [](GameObject& b) { Picture("Icon", &b); }, true},
    HitCase{"OwnPictureThatIsNotATarget", [](GameObject& b) { b.AddComponent<Image>()->raycastTarget = false; }, false},
    HitCase{"OffScreen", [](GameObject& b) { b.Transform().anchoredPosition = {1000, 0}; }, false},
    HitCase{"PartlyOnScreenCentreOff", [](GameObject& b) {
        // The centre lies at 960 + 1100 = 2060, beyond the 1920 wide screen, while the left edge
        // at 1860 is still on it. A tap aims at the centre, so the visible strip does not help.
        b.Transform().sizeDelta = {400, 100};
        b.Transform().anchoredPosition = {1100, 0};
    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

class InputTest : public TestSupport::EngineFixture {};

TEST_F(InputTest, TapsLandAtPointsAndAReleaseElsewhereIsNoClick) {
    auto* root = GameObject::Create("Root");
    root->Transform().Stretch();
    auto* left = GameObject::Create("Left", root)->AddComponent<Button>();
    left->Object().Transform().anchoredPosition = {-400, 0};
    int clicks = 0;
    left->AddListener([&] { ++clicks; });
    // The button's centre is 400 left of the screen's centre, 960 - 400 = 560. The later tap at
    // 600, 580 is 40 off on both axes and still inside the button.
    EXPECT_EQ(UI::Input::HitAt({560, 540}), &left->Object());
    EXPECT_FALSE(UI::Input::TapAt({960, 540})) << "nothing at the centre";
    EXPECT_FALSE(UI::Input::TapAt({-10, 540})) << "off the screen";
    EXPECT_TRUE(UI::Input::TapAt({600, 580}));
    EXPECT_EQ(clicks, 1);

    // The press is accepted, but a click also needs the release to land on the same button, so the
    // count stays at 1.
    ASSERT_TRUE(UI::Input::PointerDown(left->Object()));
    UI::Input::PointerMove({400, 0});
    EXPECT_FALSE(UI::Input::PointerUp()) << "released beside the button";
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TapPathTapsWhateverIsDrawnAtTheObjectsCentre) {
    auto* panel = GameObject::Create("Panel");
    auto* button = GameObject::Create("Ok", panel)->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // The path only picks the point to tap. The panel's centre is also the centre of its button,
    // which takes the tap and makes the one click counted below.
    EXPECT_TRUE(UI::Input::TapPath(engine, "Panel")) << "the panel itself draws nothing; its button is there";
    auto* loading = Picture("Loading");
    // A stretched picture in a later root covers the whole screen, so both the tap and the reach
    // query fail until it is made inactive.
    loading->Transform().Stretch();
    EXPECT_FALSE(UI::Input::TapPath(engine, "Panel/Ok"));
    EXPECT_FALSE(UI::Input::CanReach(button->Object()));
    loading->SetActive(false);
    // Asking whether the button can be reached does not click it, so the count below is still 1.
    EXPECT_TRUE(UI::Input::CanReach(button->Object()));
    EXPECT_EQ(clicks, 1);
}



TEST_F(InputTest, ListenersAreRemovedByHandleOrAllAtOnce) {
    auto* b = GameObject::Create("B")->AddComponent<Button>();
    int a = 0, c = 0;
    ListenerId first = b->AddListener([&] { ++a; });
    b->AddListener([&] { ++c; });
    EXPECT_TRUE(b->RemoveListener(first));
    // A handle works once; removing it again reports false and leaves the other listener alone.
    EXPECT_FALSE(b->RemoveListener(first));
    EXPECT_TRUE(UI::Input::Tap(b->Object()));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 1);
    b->RemoveAllListeners();
    EXPECT_FALSE(UI::Input::Tap(b->Object())) << "nobody heard it";
    EXPECT_EQ(c, 1);
}

// Whatever a button's own state, a tap that no listener hears is reported as not acted on, by every
// road a script or a test taps through; the controls that act by themselves still report theirs.
TEST_F(InputTest, ATapThatNoListenerHearsIsNotReportedAsActedOn) {
    auto* root = GameObject::Create("Root");
    auto* silent = GameObject::Create("Silent", root)->AddComponent<Button>();
    EXPECT_FALSE(UI::Input::Tap(silent->Object()));
    EXPECT_FALSE(UI::Input::TapPath(engine, "Root/Silent"));
    // Taps the same button by object, by path and by screen point, since all three have to agree
    // on the result.
    EXPECT_FALSE(UI::Input::TapAt(Raycaster::Centre(silent->Object())));
    EXPECT_FALSE(silent->IsPressed()) << "the press was still released";

    int heard = 0;
    silent->AddListener([&] { ++heard; });
    // The same button on the same path now reports true, so the earlier false came from the lack
    // of a listener and not from the button being out of reach.
    EXPECT_TRUE(UI::Input::TapPath(engine, "Root/Silent"));
    EXPECT_EQ(heard, 1);

    // A listener that removes itself was still heard.
    auto* once = GameObject::Create("Once", root)->AddComponent<Button>();
    once->Object().Transform().anchoredPosition = {300, 0};
    // Declared before the listener and captured by reference, because the handle is known only
    // once AddListener has returned. The lambda reads it later, when the tap comes.
    ListenerId id = 0;
    id = once->AddListener([&] { once->RemoveListener(id); });
    EXPECT_TRUE(UI::Input::Tap(once->Object()));
    // The first tap removed the only listener, so the second finds nobody to hear it.
    EXPECT_FALSE(UI::Input::Tap(once->Object()));

    auto* toggle = GameObject::Create("Toggle", root)->AddComponent<Toggle>();
    toggle->Object().Transform().anchoredPosition = {-300, 0};
    // The starting state is read and not assumed, so the check holds whichever way a new toggle
    // begins.
    const bool before = toggle->IsOn();
    EXPECT_TRUE(UI::Input::Tap(toggle->Object())) << "a toggle flips itself";
    EXPECT_NE(toggle->IsOn(), before);
}

TEST_F(InputTest, ScriptDriverTapPathFollowsTheSameRules) {
    auto* root = GameObject::Create("Root");
    auto* b = GameObject::Create("Go", root)->AddComponent<Button>();
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    EXPECT_TRUE(Platform::UI::Input::TapPath(engine, "Root/Go"));
    b->interactable = false;
    EXPECT_FALSE(Platform::UI::Input::TapPath(engine, "Root/Go"));
    b->interactable = true;
    // The blocker is a root made after the first one, so its scrim lies above the button even
    // though the button is interactable again. Only the first of the three taps is counted.
    GameObject::Create("Blocker")->AddComponent<ModalScrim>();
    EXPECT_FALSE(Platform::UI::Input::TapPath(engine, "Root/Go"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ClickHandlerThatClosesItsDialogDuringPressGetsNoClick) {
    auto* b = GameObject::Create("B")->AddComponent<Button>();
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    ASSERT_TRUE(UI::Input::PointerDown(b->Object()));
    // The object goes inactive between press and release, so the release finds no active button to
    // click and reports false.
    b->Object().SetActive(false);
    EXPECT_FALSE(UI::Input::PointerUp());
    EXPECT_EQ(clicks, 0);
}

// A scroll view 200 high showing part of a 600-high content with a button in it.
class ScrollTest : public TestSupport::EngineFixture {
protected:
    // The content can travel 600 - 200 = 400, the figure the drag tests divide by. The vertical
    // position starts at 1, and dragging up takes it towards 0.
    void SetUp() override {
        view = GameObject::Create("View");
        view->Transform().sizeDelta = {200, 200};
        content = GameObject::Create("Content", view);
        content->Transform().sizeDelta = {200, 600};
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->SetNormalizedPosition({0, 1});
        button = GameObject::Create("Item", content)->AddComponent<Button>();
        button->Object().Transform().sizeDelta = {50, 50};
        button->AddListener([this] { ++clicks; });
    }
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragOnAButtonScrollsTheViewInsteadOfClicking) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    // Dragging up by 200 of the 400 the content can travel.
    EXPECT_TRUE(UI::Input::Drag(button->Object(), {0, 200}));
    // 200 of 400 is half the way, so the position falls from 1 to 0.5. The click count stays at
    // zero because the drag takes the gesture over from the button.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_EQ(clicks, 0);
    // Beyond the end it stays clamped.
    UI::Input::Drag(button->Object(), {0, 2000});
    // Unclamped, another 2000 would take the position from 0.5 to -4.5.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollTest, MovementBelowTheThresholdIsStillAClick) {
    UI::Input::Current().dragThreshold = 20;
    // Drag reports whether a drag took place. A movement of 15 stays under the threshold of 20, so
    // it returns false, the release counts as a click and the view does not move.
    EXPECT_FALSE(UI::Input::Drag(button->Object(), {0, 15}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(InputTest, SecondPointerCountsOnlyWithMultiTouch) {
    auto* a = GameObject::Create("A")->AddComponent<Button>();
    auto* b = GameObject::Create("B")->AddComponent<Button>();
    // A release reports true only when a listener heard the click, so both buttons get an empty
    // one.
    a->AddListener([] {});
    b->AddListener([] {});
    auto& input = UI::Input::Current();
    ASSERT_TRUE(UI::Input::PointerDown(a->Object(), 0));
    // The first pointer is still down, so the second is refused until multi-touch is switched on.
    // After that each pointer is released by its own id, in either order.
    EXPECT_FALSE(UI::Input::PointerDown(b->Object(), 1));
    input.multiTouchEnabled = true;
    EXPECT_TRUE(UI::Input::PointerDown(b->Object(), 1));
    EXPECT_TRUE(UI::Input::PointerUp(1));
    EXPECT_TRUE(UI::Input::PointerUp(0));
}

TEST_F(InputTest, HoverEnterAndExitAndBackKey) {
    auto* a = GameObject::Create("A")->AddComponent<Button>();
    auto* b = GameObject::Create("B")->AddComponent<Button>();
    b->Object().Transform().anchoredPosition = {300, 0};
    UI::Input::PointerEnter(a->Object());
    EXPECT_TRUE(a->IsHovered());
    // Entering the second button ends the hover on the first with no explicit exit.
    UI::Input::PointerEnter(b->Object());
    EXPECT_FALSE(a->IsHovered());
    EXPECT_TRUE(b->IsHovered());
    UI::Input::PointerExit(b->Object());
    EXPECT_FALSE(b->IsHovered());

    // Back reports true only while someone is subscribed, so it is false both before the handler
    // is added and after it is removed.
    EXPECT_FALSE(UI::Input::PressBack());
    int backs = 0;
    auto id = UI::Input::Current().backKey.Add([&] { ++backs; });
    EXPECT_TRUE(UI::Input::PressBack());
    UI::Input::Current().backKey.Remove(id);
    EXPECT_FALSE(UI::Input::PressBack());
    EXPECT_EQ(backs, 1);
}

TEST_F(InputTest, InputFieldFocusLimitAndReadOnly) {
    auto* field = GameObject::Create("Name")->AddComponent<InputField>();
    std::vector<std::string> changes;
    field->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    field->SetCharacterLimit(4);
    EXPECT_FALSE(field->Type("x")) << "typing needs focus";
    EXPECT_TRUE(UI::Input::Tap(field->Object()));
    EXPECT_TRUE(field->IsFocused());
    // Five characters in six bytes are typed; the limit of 4 keeps the first four characters,
    // which take five bytes. Typing still reports true although the last letter was dropped.
    EXPECT_TRUE(field->Type("h\xC3\xA9llo"));
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll") << "the limit counts characters, not bytes";
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "h\xC3\xA9l");
    EXPECT_TRUE(field->Backspace());
    // This one removes the two-byte character whole, leaving just the first letter.
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "h");
    field->readOnly = true;
    EXPECT_FALSE(field->Type("z"));
    // Neither read-only nor the lack of a notification lifts the limit: code can still set the
    // text, and it is cut to four characters.
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(field->GetText(), "quie");
    // One entry for the accepted typing and one for each of three backspaces. Refused typing and
    // the silent set add none.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h"}));
    // Making the object inactive drops the focus.
    field->Object().SetActive(false);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    auto* t = GameObject::Create("Sound")->AddComponent<Toggle>();
    auto* check = GameObject::Create("Check", &t->Object());
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    // Fixes the starting state without a notification, so the list below holds just the two taps,
    // on and then off.
    t->SetIsOnWithoutNotify(false);
    UI::Input::Tap(t->Object());
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    UI::Input::Tap(t->Object());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->ActiveSelf());
}

// A component beside a button that hears the press too (an animation played on press).
class PressLog : public Component, public PointerPressHandler {
public:
    // Logs only the press and the release; the click itself goes to the button's listeners.
    void OnPointerDown(const PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { seen.push_back("up"); }
    std::vector<std::string> seen;
};

// The log does not take the press away from the button: both hear the press and the release, and
// the click is still counted once.
TEST_F(InputTest, APressAndItsReleaseReachEveryPressHandlerOnTheObject) {
    auto* button = GameObject::Create("Buy")->AddComponent<Button>();
    auto* log = button->Object().AddComponent<PressLog>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    ASSERT_TRUE(UI::Input::PointerDown(button->Object()));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(log->seen, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(UI::Input::PointerUp());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(log->seen, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

// Follows the pointer beside a control on the same object, as a press effect does.
class HoverProbe : public Component, public PointerHoverHandler {
public:
    // Borrowed from the test, which has to set it before the first pointer event because the
    // handlers use it without a null check.
    std::vector<std::string>* heard = nullptr;
    void OnPointerEnter(const PointerEventData&) override { heard->push_back(Object().Name() + " enter"); }
    void OnPointerExit(const PointerEventData&) override { heard->push_back(Object().Name() + " exit"); }
};

TEST_F(InputTest, EveryHoverHandlerOnTheObjectHearsThePointer) {
    std::vector<std::string> heard;
    auto* object = GameObject::Create("Play");
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    auto* probe = object->AddComponent<HoverProbe>();
    probe->heard = &heard;
    auto* off = object->AddComponent<HoverProbe>();
    // Both probes write to one list under the same object name, so if the switched-off one heard
    // anything, an entry would appear twice.
    off->heard = &heard;
    off->SetEnabled(false);
    Input::PointerEnter(*object);
    EXPECT_TRUE(button->IsHovered());
    Input::PointerExit(*object);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(heard, (std::vector<std::string>{"Play enter", "Play exit"})) << "a switched-off handler hears nothing";
}

} // namespace

/*
 * Checks the lost-connection and session-ended dialogs, both as opened through the
 * ConnectionDialogs component and directly through the popup manager. Button presses are mostly
 * sent by invoking onClick, and the results are read from the event log kept by the fixture. Since
 * that log keeps order, it also shows whether a dialog closed before or after a reload was
 * requested. The last test removes the application object to see Retry with no socket.
 */
#include <gtest/gtest.h>

#include "ConnectionUiFixture.h"
#include "platform/ui/Text.h"
#include "ui/connection/ConnectionDialogs.h"
#include "ui/connection/SessionEndedDialog.h"

namespace ConnectionUiTest {
namespace {

class ConnectionDialogsTest : public ConnectionUiFixture {
protected:
    ConnectionDialogs* Dialogs() const { return handler->GetComponent<ConnectionDialogs>(); }
};

TEST_F(ConnectionDialogsTest, TheSupervisorReachesItsDialogsThroughThePopupManager) {
    ASSERT_EQ(Morrowgate::KestroCasino::ConnectionDialogsLink::Current(), Dialogs());
    EXPECT_FALSE(Dialogs()->IsLostConnectionDialogOpen());
    Dialogs()->OpenLostConnectionDialog();
    EXPECT_TRUE(Dialogs()->IsLostConnectionDialogOpen());
    EXPECT_EQ(LostDialog()->connectionAttempts, 0);
    Dialogs()->OpenLostConnectionDialog(); // one of a name
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
    Frames(2);
    Dialogs()->CloseLostConnectionDialogs();
    ASSERT_TRUE(FramesUntil([&] { return !Dialogs()->IsLostConnectionDialogOpen(); }, 5));
}

TEST_F(ConnectionDialogsTest, LostConnectionShowsItsDataOrTheTemplateTexts) {
    auto data = std::make_shared<ErrorGenericDialogData>();
    // Only the body is filled in, so the title comes from the data class's default. Without data,
    // as below, both texts come from the template instead.
    data->Body = "Unable to re-connect, please login again.";
    popups->CreatePopup(DialogName::LOST_CONNECTION, {.data = data});
    EXPECT_EQ(LostDialog()->titleText->GetText(), ErrorGenericDialogData::DEFAULT_TITLE_TEXT);
    EXPECT_EQ(LostDialogBody(), "Unable to re-connect, please login again.");
    EXPECT_EQ(LostDialog()->buttonText->GetText(), "OK");
    // The first dialog must be gone, since a second one of the same name is not opened beside it.
    popups->CloseAllActiveDialogs(true);
    Frames(1);
    popups->CreatePopup(DialogName::LOST_CONNECTION);
    EXPECT_EQ(LostDialog()->titleText->GetText(), ConnectionTemplates::kLostConnectionTitle);
    EXPECT_EQ(LostDialogBody(), ConnectionTemplates::kLostConnectionBody);
}

TEST_F(ConnectionDialogsTest, LostConnectionOpensAndClosesInOneFrameEach) {
    Dialogs()->OpenLostConnectionDialog();
    auto* dialog = LostDialog();
    Frames(1);
    // Open: the buttons answer now.
    dialog->GetButton(0)->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(LostDialog(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"POPUP_CLOSE_COMPLETE LOST_CONNECTION"}));
}

TEST_F(ConnectionDialogsTest, RetryAboveThreeFailuresReloadsAsANewUserInsteadOfConnecting) {
    Dialogs()->OpenLostConnectionDialog();
    // Four is the first count above the limit of three, so Retry asks for a reload and leaves the
    // dialog open.
    LostDialog()->SetConnectionAttempts(4);
    Frames(1);
    LostDialog()->OnActionButtonClicked(1); // no such button: nothing
    EXPECT_TRUE(events.empty());
    LostDialog()->GetButton(0)->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"RELOAD_LOBBY_AS_NEW_USER false"}));
    EXPECT_NE(LostDialog(), nullptr); // the reload closes it
}

TEST_F(ConnectionDialogsTest, SessionEndedClosesAtOnceThenReloadsAsANewUser) {
    Dialogs()->OpenSessionEndedDialog();
    auto* dialog = popups->GetActiveDialog(DialogName::SESSION_ENDED);
    ASSERT_NE(dialog, nullptr);
    Frames(20);
    dialog->OnActionButtonClicked(3);
    EXPECT_TRUE(events.empty());
    dialog->GetButton(0)->onClick.Invoke();
    // No frame runs between the press and this check, so the close and the reload both happen
    // inside the click, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"POPUP_CLOSE_COMPLETE SESSION_ENDED", "RELOAD_LOBBY_AS_NEW_USER false"}));
    EXPECT_EQ(popups->GetActiveDialog(DialogName::SESSION_ENDED), nullptr);
}

} // namespace
} // namespace ConnectionUiTest

namespace ConnectionUiTest {
namespace {

class LostConnectionWithoutAppTest : public ConnectionUiFixture {};

// No socket to connect: the dialog stays, rather than leaving the player with nothing.
TEST_F(LostConnectionWithoutAppTest, RetryWithoutASocketKeepsTheDialog) {
    // The frame after it lets the destruction take effect before the dialog opens. From here on
    // the fixture's app pointer must not be used.
    app->Object().Destroy();
    Frames(1);
    popups->CreatePopup(DialogName::LOST_CONNECTION);
    Frames(1);
    LostDialog()->GetButton(0)->onClick.Invoke();
    Frames(3);
    EXPECT_NE(LostDialog(), nullptr);
}

} // namespace
} // namespace ConnectionUiTest

// The title dialog's copyright line comes from the server configuration's cache group.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TitleDialog.h"
#include "ui/dialogs/TitleTemplates.h"

namespace AppTests {
namespace {

class TitleCopyrightTest : public AppFixture {
protected:
    // Gives null when the template cannot be instantiated or has no TitleDialog, so callers assert
    // before using the result.
    TitleDialog* MakeTitle() {
        TitleTemplates::Register(engine);
        auto* object = engine.Instantiate(TitleTemplates::kTitle);
        return object ? object->GetComponent<TitleDialog>() : nullptr;
    }
};

// One dialog object is read before and after the load, so the text has to reach a dialog that is
// already live.
TEST_F(TitleCopyrightTest, EmptyUntilTheConfigurationLoadsThenFilled) {
    MakeApp();
    TitleDialog* title = MakeTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->copyrightText->GetText(), "");
    LoadConfig({});
    EXPECT_EQ(title->copyrightText->GetText(), "2026");
}

TEST_F(TitleCopyrightTest, ADialogMadeAfterTheConfigurationShowsItAtOnce) {
    MakeApp();
    LoadConfig({});
    TitleDialog* title = MakeTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->copyrightText->GetText(), "2026");
    // Destroyed with a frame to finish in, so the dialog is gone before the fixture takes the
    // application down.
    title->Object().Destroy();
    Frames(1);
}

} // namespace
} // namespace AppTests

// The script driver's popup command, against the popup part of the lobby scene.
#include <gtest/gtest.h>

#include <functional>

#include "DialogFixture.h"
#include "main/DialogCommands.h"
#include "main/ScriptDriver.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace DialogTests;
using namespace Morrowgate::KestroCasino;

namespace {

// Plays a script against the popup scene, one Advance and one engine frame at a time, and keeps
// the printed lines for the tests to search.
class DialogCommands : public DialogFixture {
protected:
    // Grows over several RunScript calls in one test, so a test that checks each script separately
    // has to clear it.
    std::vector<std::string> out;

    // eachFrame runs before every frame, with the frame's number.
    void RunScript(const std::string& text, const std::function<void(int)>& eachFrame = {}) {
        Kestro::RegisterDialogScriptCommands();
        Kestro::ScriptDriver script;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(Kestro::ScriptDriver::Parse(text, script, error)) << error;
        auto sink = [this](const std::string& line) { out.push_back(line); };
        bool running = true;
        // The bound of 1200 frames turns a script that never ends into a test failure instead of a
        // hang.
        for (int frame = 0; frame < 1200 && running; ++frame) {
            // Runs before Advance, so a popup created here exists when the script takes its turn
            // in the same frame.
            if (eachFrame) eachFrame(frame);
            running = script.Advance(engine, sink);
            Frames(1);
        }
        EXPECT_FALSE(running) << "the script did not end";
    }

    bool Printed(const std::string& fragment) const {
        for (const auto& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DialogCommands, OpensShowsAndClosesByName) {
    RunScript("popup open ERROR_GENERIC\ndump\npopup open ERROR_GENERIC\npopup close ERROR_GENERIC\n");
    EXPECT_TRUE(Printed("Popups/Foreground/ErrorGenericDialog/Panel/Title")) << "the dump shows the open dialog";
    EXPECT_TRUE(Printed("Something Went Wrong"));
    EXPECT_TRUE(Printed("already open"));
    EXPECT_EQ(Active(DialogName::ERROR_GENERIC), nullptr);
    // The script asked twice for the dialog, yet one close completes: the second request made no
    // second dialog.
    EXPECT_EQ(CountEvents("POPUP_CLOSE_COMPLETE ERROR_GENERIC"), 1);
}

TEST_F(DialogCommands, ExplainsWhatItCannotDo) {
    RunScript("popup open NOPE\npopup shut ERROR_GENERIC\npopup close ERROR_GENERIC\npopup open SETTINGS_X\npopup open FTUE\n");
    EXPECT_TRUE(Printed("usage: popup open|close|await DIALOG_NAME"));
    EXPECT_TRUE(Printed("not open"));
    // FTUE gets past the command as a dialog name; this refusal carries the popup manager's own
    // message.
    EXPECT_TRUE(Printed("failed: PopupManager.InstantiatePopup() - invalid popup name:FTUE"));
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
}

TEST_F(DialogCommands, AwaitsADialogTheClientOpens) {
    bool seenBeforeOpen = false;
    int openedAt = -1;
    RunScript("popup await ERROR_GENERIC\nprint seen\n", [&](int frame) {
        if (frame != 20) return;
        // Taken before the popup is created, this covers the script's turns in frames 0 to 19.
        seenBeforeOpen = Printed("seen");
        openedAt = frame;
        popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>()});
    });
    // Without this check the next one could pass for nothing: a script that ended before frame 20
    // would leave openedAt at -1 and seenBeforeOpen at false.
    ASSERT_EQ(openedAt, 20);
    EXPECT_FALSE(seenBeforeOpen) << "the script waited for the dialog";
    EXPECT_TRUE(Printed("seen"));
    EXPECT_FALSE(Printed("not opened in time"));
}

TEST_F(DialogCommands, AwaitRefusesALimitThatIsNotATime) {
    // The values cover text that names a non-finite number, a negative number, zero and a plain
    // word.
    for (const char* limit : {"nan", "inf", "-2", "0", "soon"}) {
        // Lines from the previous limit must not satisfy or spoil the checks for this one.
        out.clear();
        RunScript(std::string("popup await ERROR_GENERIC ") + limit + "\n");
        EXPECT_TRUE(Printed(std::string("popup: not a time limit: ") + limit)) << limit;
        EXPECT_FALSE(Printed("not opened in time")) << limit << ": refused without waiting";
    }
}

// No limit is given, so the command's own default applies, and it has to run out within
// RunScript's 1200 frames. The print shows that the script goes on after the time-out.
TEST_F(DialogCommands, AwaitGivesUpWhenNothingOpens) {
    RunScript("popup await SESSION_ENDED\nprint after\n");
    EXPECT_TRUE(Printed("not opened in time"));
    EXPECT_TRUE(Printed("after"));
}

} // namespace

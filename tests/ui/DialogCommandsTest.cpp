// The script driver's popup command, against the popup part of the lobby scene.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "main/DialogCommands.h"
#include "main/ScriptDriver.h"

using namespace DialogTests;
using namespace Morrowgate::KestroCasino;

namespace {

class DialogCommands : public DialogFixture {
protected:
    std::vector<std::string> out;

    void RunScript(const std::string& text) {
        Kestro::RegisterDialogScriptCommands();
        Kestro::ScriptDriver script;
        std::string error;
        ASSERT_TRUE(Kestro::ScriptDriver::Parse(text, script, error)) << error;
        auto sink = [this](const std::string& line) { out.push_back(line); };
        bool running = true;
        for (int frame = 0; frame < 600 && running; ++frame) {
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
    EXPECT_EQ(CountEvents("POPUP_CLOSE_COMPLETE ERROR_GENERIC"), 1);
}

TEST_F(DialogCommands, ExplainsWhatItCannotDo) {
    RunScript("popup open NOPE\npopup shut ERROR_GENERIC\npopup close ERROR_GENERIC\npopup open SETTINGS_X\npopup open FTUE\n");
    EXPECT_TRUE(Printed("usage: popup open|close DIALOG_NAME"));
    EXPECT_TRUE(Printed("not open"));
    EXPECT_TRUE(Printed("failed: PopupManager.InstantiatePopup() - invalid popup name:FTUE"));
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
}

} // namespace

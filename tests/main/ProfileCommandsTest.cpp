// The "type" command reaches a text field the way a player does, and "profile" says what it
// cannot do without the lobby.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/ProfileCommands.h"
#include "main/ScriptDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "support/EngineFixture.h"

namespace {

using Platform::GameObject;
using Platform::UI::InputField;

// Sends text to input fields through the type command and checks both the printed answer and the
// field itself. SetUp builds a stretched root with one field holding "Old", and AddField places
// further fields under that root. Run returns the output of its own script only, so lines from an
// earlier call cannot satisfy a later check. No lobby scene is ever built, which is the state the
// profile test relies on.
class ProfileCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Kestro::RegisterProfileScriptCommands();
        root = GameObject::Create("Root");
        root->Transform().Stretch();
        field = AddField("Field", {0, 0});
        field->SetText("Old");
        Frames(1);
    }
    InputField* AddField(const std::string& name, Platform::Vec2 position) {
        GameObject* object = GameObject::Create(name, root);
        object->Transform().anchoredPosition = position;
        object->Transform().sizeDelta = {300, 80};
        // The picture gives the field a surface a tap can land on. At 300 by 80, fields placed 400
        // apart across or 200 apart in height do not overlap, so a tap meant for one cannot reach
        // its neighbour.
        object->AddComponent<Platform::UI::Image>();
        return object->AddComponent<InputField>();
    }
    std::vector<std::string> Run(const std::string& script) {
        Kestro::ScriptDriver driver;
        std::string error;
        EXPECT_TRUE(Kestro::ScriptDriver::Parse(script, driver, error)) << error;
        std::vector<std::string> out;
        // Advance runs before the frame and its result says whether the script has more to do. At
        // most ten steps are taken, so a script that hangs shows up as missing lines.
        for (int i = 0; i < 10 && driver.Advance(engine, [&](const std::string& s) { out.push_back(s); }); ++i)
            Frames(1);
        return out;
    }
    static bool Has(const std::vector<std::string>& out, const std::string& line) {
        // Compares whole lines, so the two leading spaces of a command's output are part of what
        // is expected.
        return std::find(out.begin(), out.end(), line) != out.end();
    }

    GameObject* root = nullptr;
    InputField* field = nullptr;
};

TEST_F(ProfileCommandsTest, TypeFocusesTheFieldAndAppendsOrReplaces) {
    // The first line has two spaces after the path and still gives "OldStar", so the gap before
    // the text is not typed. The space inside "Lucky 7" is kept, and --clear removes "OldStar"
    // first.
    auto out = Run("type Root/Field  Star\ntype --clear Root/Field Lucky 7\n");
    EXPECT_TRUE(Has(out, "  type: the field holds \"OldStar\"")) << ::testing::PrintToString(out);
    EXPECT_TRUE(Has(out, "  type: the field holds \"Lucky 7\""));
    EXPECT_EQ(field->GetText(), "Lucky 7");
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(ProfileCommandsTest, TypeReachesNoFieldAPlayerCouldNotType) {
    InputField* readOnly = AddField("ReadOnly", {0, 200});
    readOnly->readOnly = true;
    readOnly->SetText("keep");
    InputField* hidden = AddField("Hidden", {0, -200});
    hidden->Object().SetActive(false);
    // A picture drawn over the field takes the tap.
    InputField* covered = AddField("Covered", {400, 0});
    GameObject* cover = GameObject::Create("Cover", root);
    cover->Transform().anchoredPosition = {400, 0};
    // At 400 by 200 in the same position, the cover reaches past the 300 by 80 field on all sides
    // and leaves no edge of it free for the tap.
    cover->Transform().sizeDelta = {400, 200};
    cover->AddComponent<Platform::UI::Image>();
    Frames(1);
    // Four of the commands fail because of their target. The last names a usable field but gives
    // no text, so it gets the usage line.
    auto out = Run("type Root/ReadOnly x\ntype Root/Hidden x\ntype Root/Covered x\ntype Root/Nothing x\ntype Root/Field\n");
    EXPECT_EQ(readOnly->GetText(), "keep");
    EXPECT_EQ(covered->GetText(), "");
    EXPECT_EQ(hidden->GetText(), "");
    EXPECT_TRUE(Has(out, "  type: no text field at Root/Nothing")) << ::testing::PrintToString(out);
    EXPECT_TRUE(Has(out, "  usage: type PATH TEXT | type --clear PATH [TEXT]"));
    // No command may claim success, whichever field it names, so the confirmation is counted by
    // its prefix over the whole output.
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](auto& l) { return l.rfind("  type: the field holds", 0) == 0; }), 0);
}

TEST_F(ProfileCommandsTest, ProfileNeedsTheLobbyScene) {
    // Each line is stopped by something different: open by the missing popup manager, show by the
    // missing profile, and the unknown word by the usage text.
    auto out = Run("profile open\nprofile show\nprofile nonsense\n");
    EXPECT_TRUE(Has(out, "  profile: no popup manager (the lobby scene is not loaded)")) << ::testing::PrintToString(out);
    EXPECT_TRUE(Has(out, "  profile: no profile yet"));
    EXPECT_TRUE(Has(out, "  usage: profile open | profile close | profile show | profile fetch"));
}

} // namespace

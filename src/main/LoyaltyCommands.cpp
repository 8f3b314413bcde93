/*
 * Prints the VIP loyalty state for a script, at once or as soon as it is complete. Loyalty checks
 * the arguments, finds the scene's controller and then either calls Print or returns a step that
 * polls the controller's isLoyaltyInfoComplete flag and calls Print when it is set. The commands
 * only read the controller: a wait does not ask for the information, it watches for it to arrive.
 */
#include "main/LoyaltyCommands.h"

#include <sstream>
#include <string>

#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "rewards/loyalty/LoyaltyController.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::LoyaltyController;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// The scene's controller, without making one where the scene has none.
LoyaltyController* SceneController() {
    auto* engine = Platform::Engine::Current();
    return engine ? engine->FindFirst<LoyaltyController>() : nullptr;
}

void Print(const LoyaltyController& loyalty, const Output& output) {
    const auto answer = loyalty.loyaltyResponse();
    std::string line = "  loyalty: ";
    if (answer)
        line += "tier " + answer->loyaltyTierName.value_or("(none)") + ", " + std::to_string(answer->points) + " points" +
                (answer->loyaltyActive ? "" : ", inactive");
    else
        line += "no answer";
    // Completeness and the tier count come from the controller and not from the answer, so they
    // are printed even when there is no answer.
    line += loyalty.isLoyaltyInfoComplete ? ", information complete" : ", information incomplete";
    line += ", " + std::to_string(loyalty.loyaltyTiersResponse.size()) + " tiers";
    output(line);
}

Step Loyalty(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string verb, secondsText, extra;
    in >> verb >> secondsText >> extra;
    // The first word must be await: "loyalty 5" reads 5 as the verb and gets the usage line, as
    // does a third word.
    if (!(verb.empty() || verb == "await") || !extra.empty() || (verb.empty() && !secondsText.empty())) {
        output("  usage: loyalty | loyalty await [SECONDS]");
        return {};
    }
    auto* loyalty = SceneController();
    if (!loyalty) {
        output("  loyalty: no loyalty controller");
        return {};
    }
    if (verb.empty()) {
        Print(*loyalty, output);
        return {};
    }
    double seconds = 10;
    if (!secondsText.empty()) {
        const auto given = ScriptTimeLimit(secondsText, "loyalty", output);
        if (!given) return {};
        seconds = *given;
    }
    Step step;
    step.timeoutSeconds = seconds;
    // Repeats the limit as the script wrote it, or 10 when none was given, which must match the
    // default above.
    step.onTimeout = "  loyalty: the information did not arrive within " + secondsText + (secondsText.empty() ? "10" : "") + " s";
    // Holds the controller weakly, as the scene may go away during the wait. Returning true in
    // that case ends the wait at once instead of letting it run to its time limit.
    step.doneWhen = [controller = Platform::Weak<LoyaltyController>(loyalty), output] {
        auto* live = controller.Get();
        if (!live) {
            output("  loyalty: the controller is gone");
            return true;
        }
        if (!live->isLoyaltyInfoComplete) return false;
        Print(*live, output);
        return true;
    };
    return step;
}

} // namespace

void RegisterLoyaltyScriptCommands() {
    ScriptDriver::RegisterExtension(
        "loyalty",
        {"Rewards",
         {{"", "print the VIP tier, points, whether the information is complete and the tier count"},
          {"await [S]", "wait (at most S seconds, 10 by default) until the information is complete, then print it"}}},
        Loyalty);
}

} // namespace Kestro

/*
 * Gives the script driver its "ads" command, which loads and shows adverts through the client's
 * own provider and steers the headless mediation SDK. One session object holds the provider, the
 * loaded adverts and their watches between commands. Loading comes before showing: a load stores
 * the advert or its pending result, and a show starts it and returns a step that tells the driver
 * when it is over. The SDK commands change a copy of the SDK's script and set it back only when
 * the whole line was understood.
 */
#include "main/AdCommands.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/IronSourceSharedAdProvider.h"
#include "framework/core/OstrelManager.h"
#include "framework/text/InvariantParse.h"
#include "main/ScriptDriver.h"
#include "platform/sdk/HeadlessAdMediation.h"

namespace Kestro {
namespace {

using Ostrel::Ads::AdProvider;
using Ostrel::Ads::Interstitial;
using Ostrel::Ads::InterstitialLoadRequest;
using Ostrel::Ads::InterstitialLoadResultPtr;
using Ostrel::Ads::RewardedVideo;
using Ostrel::Ads::RewardedVideoLoadRequest;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// What one shown advert has done so far; its subscribers print and note it.
struct Watch {
    // Kept apart from the flags: Reset clears what happened but leaves the place to print to.
    Output output;
    bool closed = false;
    bool failed = false;
    bool rewarded = false;
    void Reset() { closed = failed = rewarded = false; }
};

// The fields of one advert belong together: videoWatch is set whenever video is, and
// interstitialWatch whenever interstitial is, so the show commands test only the advert.
struct Session {
    std::unique_ptr<AdProvider> provider;
    std::shared_ptr<RewardedVideo> video;
    std::shared_ptr<Watch> videoWatch;
    std::shared_ptr<Interstitial> interstitial;
    InterstitialLoadResultPtr interstitialResult;
    std::shared_ptr<Watch> interstitialWatch;
};

Session& TheSession() {
    static Session session;
    return session;
}

std::string RewardText(const RewardedVideo::Reward& reward) {
    std::ostringstream out;
    out << reward.Type << " " << reward.Amount;
    return out.str();
}

// The client's provider, made on first use from the booted configuration.
AdProvider* Provider(const Output& output) {
    auto& session = TheSession();
    if (session.provider) return session.provider.get();
    auto* root = Ostrel::Core::OstrelManager::Instance();
    // The configuration exists only once the manager is initialized, so an early command prints a
    // message and does not build anything.
    if (!root || !Ostrel::Core::OstrelManager::IsInitialized()) {
        output("  no configuration yet (the boot scene has not run)");
        return nullptr;
    }
    try {
        session.provider = AdProvider::Create(root->Config(), "ironsource", nullptr);
    } catch (const std::exception& error) {
        // A failed creation is not remembered: the session still has no provider, and the next
        // command tries again.
        output(std::string("  failed: ") + error.what());
        return nullptr;
    }
    return session.provider.get();
}

// The cast yields null for another SDK, and callers then stop, as the message has already been
// printed. The pointer does not own the SDK.
Platform::Sdk::HeadlessAdMediation* HeadlessSdk(const Output& output) {
    auto* sdk = dynamic_cast<Platform::Sdk::HeadlessAdMediation*>(Platform::Sdk::AdMediation::Current().get());
    if (!sdk) output("  the mediation SDK is not the headless one");
    return sdk;
}

// The subscribers share ownership of the watch, so it lives as long as they do, even after the
// session has moved on to another video. They do not capture the video itself, which would make it
// keep itself alive. Closed, rewarded and failed are noted for the step in ShowVideo; opening and
// clicked are only printed.
void WatchVideo(const std::shared_ptr<RewardedVideo>& video, const std::shared_ptr<Watch>& watch) {
    video->OnAdOpening.Add([watch](std::shared_ptr<RewardedVideo>) { watch->output("  OnAdOpening"); });
    video->OnAdClosed.Add([watch](std::shared_ptr<RewardedVideo>) {
        watch->closed = true;
        watch->output("  OnAdClosed");
    });
    video->OnAdRewarded.Add([watch](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward reward) {
        watch->rewarded = true;
        watch->output("  OnAdRewarded " + RewardText(reward));
    });
    video->OnAdClicked.Add([watch](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward reward) {
        watch->output("  OnAdClicked " + RewardText(reward));
    });
    video->OnAdFailedToShow.Add([watch](std::shared_ptr<RewardedVideo>, std::string error) {
        watch->failed = true;
        watch->output("  OnAdFailedToShow: " + error);
    });
}

void WatchInterstitial(const std::shared_ptr<Interstitial>& interstitial, const std::shared_ptr<Watch>& watch) {
    interstitial->OnAdOpening.Add([watch](std::shared_ptr<Interstitial>) { watch->output("  OnAdOpening"); });
    interstitial->OnAdClosed.Add([watch](std::shared_ptr<Interstitial>) {
        watch->closed = true;
        watch->output("  OnAdClosed");
    });
    interstitial->OnAdLeavingApplication.Add(
        [watch](std::shared_ptr<Interstitial>) { watch->output("  OnAdLeavingApplication"); });
    interstitial->OnAdFailedToShow.Add([watch](std::shared_ptr<Interstitial>, std::string error) {
        watch->failed = true;
        watch->output("  OnAdFailedToShow: " + error);
    });
    // OnAdShowSuccess is declared on the ironSource class only, so the cast decides whether it can
    // be watched.
    if (auto own = std::dynamic_pointer_cast<AdProvider::IronSourceInterstitial>(interstitial))
        own->OnAdShowSuccess.Add([watch](std::shared_ptr<Interstitial>) { watch->output("  OnAdShowSuccess"); });
}

// The result is ready when the provider returns, so no waiting step is needed. On failure the
// session keeps the video it had, which can still be shown.
Step LoadVideo(std::istringstream& in, const Output& output) {
    std::string placement;
    in >> placement;
    auto* provider = Provider(output);
    if (!provider) return {};
    auto request = std::make_shared<RewardedVideoLoadRequest>(placement);
    auto result = provider->LoadRewardedVideo(request);
    auto& session = TheSession();
    if (!result->IsLoaded()) {
        output("  failed: " + result->Error.value_or("(no reason)"));
        return {};
    }
    session.video = result->RewardedVideo;
    session.videoWatch = std::make_shared<Watch>(Watch{output});
    WatchVideo(session.video, session.videoWatch);
    output("  loaded");
    return {};
}

// Compares pointers: it asks whether this very video object is queued, not one like it.
bool InRewardQueue(const AdProvider::IronSourceSharedAdProvider& shared, const std::shared_ptr<RewardedVideo>& video) {
    for (const auto& queued : shared.rewardQueue)
        if (queued == video) return true;
    return false;
}

Step ShowVideo(const Output& output) {
    auto& session = TheSession();
    if (!session.video) {
        output("  no video loaded");
        return {};
    }
    if (!session.video->IsReady()) {
        output("  not ready: no video available");
        return {};
    }
    // Cleared before Show, because events may come during the call and because the flags of an
    // earlier showing would end the step at once.
    session.videoWatch->Reset();
    session.video->Show();
    Step step;
    // Over when it closed or failed, or once the SDK has let it go: rewarded after its close, or
    // closed unrewarded and waiting in the reward queue (a late reward is still printed).
    step.doneWhen = [weak = std::weak_ptr<RewardedVideo>(session.video), watch = session.videoWatch, output] {
        if (watch->closed || watch->failed) return true;
        auto video = weak.lock();
        auto shared = AdProvider::IronSourceSharedAdProvider::sharedInstance();
        if (!video || !shared) return true;
        // Tested before the reward: a video rewarded while still current goes on waiting, so its
        // closing is printed too.
        if (shared->currentRewardedVideo == video) return false;
        if (watch->rewarded) return true;
        // Neither current nor queued nor rewarded: the outcome is still open, so the step asks
        // again until its timeout of 30 seconds.
        if (!InRewardQueue(*shared, video)) return false;
        output("  closed before its reward: waiting in the reward queue");
        return true;
    };
    step.timeoutSeconds = 30;
    step.onTimeout = "  (the video did not end in time)";
    return step;
}

Step LoadInterstitial(std::istringstream& in, const Output& output) {
    std::string placement;
    in >> placement;
    auto* provider = Provider(output);
    if (!provider) return {};
    auto request = std::make_shared<InterstitialLoadRequest>(placement);
    // Subscribed before the request is handed over, so that an answer given during the call is
    // heard as well.
    request->OnLoaded.Add([output](std::shared_ptr<Interstitial>) { output("  loaded"); });
    request->OnFailedToLoad.Add([output](std::string error) { output("  failed: " + error); });
    auto& session = TheSession();
    session.interstitialResult = provider->LoadInterstitial(request);
    // Dropping the old advert makes the next show pick up the new result; otherwise it would show
    // the earlier one again.
    session.interstitial.reset();
    Step step;
    // The step keeps its own hold on the result. A timeout only ends the waiting: the result stays
    // in the session and can be shown if it loads later.
    step.doneWhen = [result = session.interstitialResult] { return result->IsDone(); };
    step.timeoutSeconds = 30;
    step.onTimeout = "  (no interstitial in time)";
    return step;
}

Step ShowInterstitial(const Output& output) {
    auto& session = TheSession();
    // The first show after a load takes the advert out of its result and subscribes to it. Later
    // shows find it already there and skip this, so each event is printed once and not once per
    // show.
    if (!session.interstitial && session.interstitialResult && session.interstitialResult->IsLoaded()) {
        session.interstitial = session.interstitialResult->Interstitial;
        session.interstitialWatch = std::make_shared<Watch>(Watch{output});
        WatchInterstitial(session.interstitial, session.interstitialWatch);
    }
    if (!session.interstitial) {
        output("  no interstitial loaded");
        return {};
    }
    // Without this a second show would find closed still set from the first and end immediately.
    session.interstitialWatch->Reset();
    session.interstitial->Show();
    Step step;
    step.doneWhen = [watch = session.interstitialWatch] { return watch->closed || watch->failed; };
    step.timeoutSeconds = 30;
    step.onTimeout = "  (the interstitial did not end in time)";
    return step;
}

// Takes zero and up: "2.5" gives 2.5 and "-1" is refused. On failure the output is left as it was,
// which callers rely on for defaults.
bool ReadNumber(const std::string& text, double& out) {
    auto value = Ostrel::Text::InvariantParse::Double(text, Ostrel::Text::InvariantParse::FloatStyle::Exact);
    if (!value || *value < 0) return false;
    out = *value;
    return true;
}

// Unlike ReadNumber it has no check for negative values. The output is written only on success.
bool ReadInt(const std::string& text, int& out) {
    auto value = Ostrel::Text::InvariantParse::Integer<int>(text, Ostrel::Text::InvariantParse::IntegerStyle::Exact);
    if (!value) return false;
    out = *value;
    return true;
}

// Skips leading blanks and keeps those between words, so a description may hold several words. At
// the end of the line it gives an empty string.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

Step SdkVideo(Platform::Sdk::HeadlessAdMediation& sdk, std::istringstream& in, const Output& output) {
    std::string verb, value;
    in >> verb >> value;
    // A copy: the early returns below leave the SDK's own script unchanged, whatever was already
    // written here.
    auto script = sdk.Script();
    double seconds = 0;
    if (verb == "available" || verb == "unavailable") {
        // Availability is set on the SDK directly, while the other verbs only edit the script.
        sdk.SetRewardedVideoAvailable(verb == "available");
    } else if (verb == "after" && value == "never") {
        script.videoAvailableAfterSeconds.reset();
    } else if (verb == "after" && ReadNumber(value, seconds)) {
        script.videoAvailableAfterSeconds = seconds;
    } else if (verb == "show" && Platform::Sdk::ParseAdShowOutcome(value)) {
        script.videoShow = *Platform::Sdk::ParseAdShowOutcome(value);
    } else if (verb == "reward" && !value.empty()) {
        std::string amount;
        in >> amount;
        if (!ReadInt(amount, script.rewardAmount)) {
            output("  usage: ads sdk video reward NAME AMOUNT");
            return {};
        }
        script.rewardName = value;
    } else {
        output("  usage: ads sdk video available|unavailable | after SECONDS|never | "
               "show succeed|fail|close-early|reward-after-close | reward NAME AMOUNT");
        return {};
    }
    sdk.SetScript(script);
    output("  ok");
    return {};
}

Step SdkInterstitial(Platform::Sdk::HeadlessAdMediation& sdk, std::istringstream& in, const Output& output) {
    std::string verb, value;
    in >> verb >> value;
    auto script = sdk.Script();
    if (verb == "load" && value == "ready") {
        std::string seconds;
        in >> seconds;
        script.interstitialLoads = true;
        // The seconds may be left out, and the delay set earlier then stays in force.
        if (!seconds.empty() && !ReadNumber(seconds, script.interstitialLoadSeconds)) {
            output("  usage: ads sdk interstitial load ready [SECONDS]");
            return {};
        }
    } else if (verb == "load" && value == "fail") {
        std::string code;
        in >> code;
        if (!ReadInt(code, script.interstitialLoadError.code)) {
            output("  usage: ads sdk interstitial load fail CODE [DESCRIPTION...]");
            return {};
        }
        script.interstitialLoads = false;
        // Without a description the earlier text stays, now paired with the new code.
        if (auto description = Rest(in); !description.empty()) script.interstitialLoadError.description = description;
    } else if (verb == "show" && Platform::Sdk::ParseAdShowOutcome(value)) {
        script.interstitialShow = *Platform::Sdk::ParseAdShowOutcome(value);
    } else {
        output("  usage: ads sdk interstitial load ready [SECONDS] | load fail CODE [DESCRIPTION...] | "
               "show succeed|fail|close-early");
        return {};
    }
    sdk.SetScript(script);
    output("  ok");
    return {};
}

Step Calls(const Output& output) {
    auto* sdk = HeadlessSdk(output);
    if (!sdk) return {};
    auto calls = sdk->Calls();
    output("  " + std::to_string(calls.size()) + " calls");
    // The app key stays in the outbox file.
    for (const auto& call : calls)
        output("  " + call.name + (call.argument.empty() || call.name == "Init" ? "" : "(" + call.argument + ")"));
    return {};
}

// The handlers go on reading from the same stream: for "video load main" this takes "video" and
// "load", and LoadVideo reads "main".
Step Ads(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string area, verb;
    in >> area;
    if (area == "calls") return Calls(output);
    if (area == "sdk") {
        auto* sdk = HeadlessSdk(output);
        if (!sdk) return {};
        in >> verb;
        if (verb == "video") return SdkVideo(*sdk, in, output);
        if (verb == "interstitial") return SdkInterstitial(*sdk, in, output);
    } else {
        in >> verb;
        if (area == "video" && verb == "load") return LoadVideo(in, output);
        if (area == "video" && verb == "show") return ShowVideo(output);
        if (area == "interstitial" && verb == "load") return LoadInterstitial(in, output);
        if (area == "interstitial" && verb == "show") return ShowInterstitial(output);
    }
    // Unknown areas and verbs end up here, those under "sdk" included, as does an empty line.
    output("  usage: ads video|interstitial load PLACEMENT | ads video|interstitial show | ads sdk ... | ads calls");
    return {};
}

} // namespace

// The table is only the description of the commands; Ads does the parsing. A new verb has to be
// added to both, and to the usage texts.
void RegisterAdScriptCommands() {
    ScriptDriver::RegisterExtension(
        "ads",
        {"SDK stand-ins",
         {{"video load PLACEMENT", "load a rewarded video"},
          {"video show", "show the loaded rewarded video"},
          {"interstitial load PLACEMENT", "load an interstitial"},
          {"interstitial show", "show the loaded interstitial"},
          {"calls", "list what the advert mediation stand-in was asked"},
          {"sdk video available|unavailable", "the mediation SDK has a rewarded video, or none"},
          {"sdk video after SECONDS|never", "a rewarded video becomes available after a while, or never"},
          {"sdk video show succeed|fail|close-early|reward-after-close", "how showing a video ends"},
          {"sdk video reward NAME AMOUNT", "the reward a watched video pays"},
          {"sdk interstitial load ready [SECONDS]", "interstitials load, after SECONDS"},
          {"sdk interstitial load fail CODE [DESCRIPTION...]", "interstitials fail to load with this error"},
          {"sdk interstitial show succeed|fail|close-early", "how showing an interstitial ends"}}},
        Ads);
}

// Drops the provider, the adverts and their watches, so the next load builds a new provider from
// the configuration. The command itself stays registered, and the SDK's script is not touched.
void ResetAdScriptCommands() { TheSession() = Session{}; }

} // namespace Kestro

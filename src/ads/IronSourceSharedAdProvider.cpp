/*
 * Starts the mediation SDK behind one shared instance and serves both kinds of load from it.
 * Creation resolves the options, checks the app id, builds the instance, sets it up and only then
 * publishes it in a holder guarded by a mutex. An interstitial load is asynchronous: it fills the
 * current slot and returns a result that a later notice completes. A rewarded load is decided at
 * the call, and its video enters the current slot only when it is shown.
 */
#include "ads/IronSourceSharedAdProvider.h"

#include <mutex>

#include "framework/core/AppInfo.h"
#include "framework/core/OstrelManager.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediationReceiver.h"

namespace Ostrel::Ads {
namespace {

using Shared = AdProvider::IronSourceSharedAdProvider;

// Never destroyed, like the instance it holds: the SDK registrations must not be undone while
// the process's other statics are being torn down.
struct Holder {
    std::mutex lock;
    std::shared_ptr<Shared> instance;
};

Holder& TheHolder() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static Holder* holder = new Holder;
    return *holder;
}

// A plain function, so the destructor can remove the same pointer that SetUp added. It looks the
// instance up at each call and does nothing while none is published.
void ForwardPause(bool isPaused) {
    if (auto instance = Shared::sharedInstance()) instance->Sdk().OnApplicationPause(isPaused);
}

// The advertising id identifies the person: only its end is shown, enough to tell two apart.
std::string Shortened(const std::string& id) {
    if (id.empty()) return "(none)";
    // An id of one to four characters is hidden whole, as its end would be all of it; "abc123"
    // becomes "****c123".
    return id.size() > 4 ? "****" + id.substr(id.size() - 4) : "****";
}

AdProvider::IronSourceInitOptions ResolveOptions(const Core::Config& config, const AdProvider::InitOptionsPtr& options) {
    // Null options mean the configuration's app id and the device's identifier. Options that are
    // given are copied as they are, with no gaps filled from the configuration.
    if (!options) {
        AdProvider::IronSourceInitOptions made;
        made.AppId = config.Platform().IronSourceID;
        made.UniqueUserId = Core::AppInfo::DeviceUniqueIdentifier();
        return made;
    }
    auto* given = dynamic_cast<const AdProvider::IronSourceInitOptions*>(options.get());
    if (!given)
        throw Exceptions::InvalidCastException("The ironSource provider takes AdProvider::IronSourceInitOptions.");
    return *given;
}

} // namespace

std::shared_ptr<Shared> Shared::sharedInstance() {
    auto& holder = TheHolder();
    std::lock_guard guard(holder.lock);
    // The copy is made under the lock, and it keeps the instance alive for the caller even if the
    // holder lets go of it afterwards.
    return holder.instance;
}

std::shared_ptr<Shared> Shared::InitOrGetSharedInstance(const Core::Config& config, InitOptionsPtr options) {
    if (auto existing = sharedInstance()) return existing;
    IronSourceInitOptions resolved = ResolveOptions(config, options);
    // Checked before anything reaches the SDK, so a failed creation leaves no handler behind to
    // be registered a second time by the next attempt.
    if (resolved.AppId.empty()) throw Exceptions::ArgumentException("Must specify appId for IronSource.");
    // make_shared needs a public constructor; the private Token type keeps outside code from
    // naming its first argument, which leaves this function as the way to create one.
    auto instance = std::make_shared<Shared>(Token{}, config, std::move(resolved), Platform::Sdk::AdMediation::Current());
    // Set up before it is published: if this throws, the holder stays empty and the next call
    // starts over.
    instance->SetUp(config);
    auto& holder = TheHolder();
    std::lock_guard guard(holder.lock);
    holder.instance = instance;
    return instance;
}

void Shared::ForgetSharedInstanceForTests() {
    // Declared outside the locked block so that, if this was the last reference, the destructor
    // runs after the mutex is free. It would otherwise run under a lock that is not recursive, and
    // anything in it that asked for the instance would deadlock.
    std::shared_ptr<Shared> dropped;
    {
        auto& holder = TheHolder();
        std::lock_guard guard(holder.lock);
        dropped.swap(holder.instance);
    }
}

// Only stores its arguments. Registration has to wait for SetUp, because weak_from_this() is empty
// until the object is owned by a shared pointer, and handlers built here could never lock it.
Shared::IronSourceSharedAdProvider(Token, const Core::Config&, IronSourceInitOptions options,
                                   std::shared_ptr<Platform::Sdk::AdMediation> sdk)
    : options_(std::move(options)), sdk_(std::move(sdk)) {}

Shared::~IronSourceSharedAdProvider() {
    // The notice registrations go first, while sdk_ and the other members still exist.
    noticeSubscriptions_.clear();
    // The root is looked up again, since it may have gone since SetUp; the flag skips this when
    // there was no root to subscribe to.
    if (pauseSubscribed_)
        if (auto* root = Core::OstrelManager::Instance()) root->OnApplicationPauseEvent.Remove(&ForwardPause);
}

void Shared::SetUp(const Core::Config& config) {
    sdk_->Init(options_.AppId);
    // Without a framework root the SDK is still started, but it gets no pause notices through this
    // instance.
    if (auto* root = Core::OstrelManager::Instance()) {
        root->OnApplicationPauseEvent.Add(&ForwardPause);
        pauseSubscribed_ = true;
    }
    // The receiver object is made only when an engine is running, and it must outlive scene
    // changes to keep serving the SDK.
    if (Platform::Engine::Current()) {
        auto* receiver = Platform::GameObject::Create("IronSourceEvents");
        receiver->DontDestroyOnLoad();
        receiver->AddComponent<Platform::Sdk::AdMediationReceiver>(sdk_);
    }
    RegisterNoticeHandlers();
    sdk_->ShouldTrackNetworkState(true);
    std::string advertisingId = sdk_->GetAdvertiserId();
    if (!config.IsProductionEnvironment)
        Platform::Log::Info("[IRONSOURCE] Advertising ID: " + Shortened(advertisingId));
}

void Shared::RegisterNoticeHandlers() {
    // The handlers hold the instance weakly. A shared pointer would let the registrations keep
    // their own owner alive, and the destructor that ends them would not run.
    std::weak_ptr<Shared> weak = weak_from_this();
    // Each of the three helpers wraps a member function for one notice shape: no argument, an
    // error or a placement. The lock inside holds the instance for the length of the call and
    // drops the notice if it is gone.
    auto plain = [weak](void (Shared::*handler)()) {
        return [weak, handler] {
            if (auto self = weak.lock()) ((*self).*handler)();
        };
    };
    auto withError = [weak](void (Shared::*handler)(Platform::Sdk::AdMediationError)) {
        return [weak, handler](Platform::Sdk::AdMediationError error) {
            if (auto self = weak.lock()) ((*self).*handler)(std::move(error));
        };
    };
    auto withPlacement = [weak](void (Shared::*handler)(Platform::Sdk::AdMediationPlacement)) {
        return [weak, handler](Platform::Sdk::AdMediationPlacement placement) {
            if (auto self = weak.lock()) ((*self).*handler)(std::move(placement));
        };
    };
    auto& sdk = *sdk_;
    // The subscriptions are kept in a member because they must last as long as the instance; the
    // destructor clears them.
    auto& subs = noticeSubscriptions_;
    subs.push_back(sdk.OnInterstitialAdReady(plain(&Shared::InterstitialOnAdReadyEvent)));
    subs.push_back(sdk.OnInterstitialAdLoadFailed(withError(&Shared::InterstitialOnAdLoadFailed)));
    subs.push_back(sdk.OnInterstitialAdOpened(plain(&Shared::InterstitialOnAdOpenedEvent)));
    subs.push_back(sdk.OnInterstitialAdClicked(plain(&Shared::InterstitialOnAdClickedEvent)));
    subs.push_back(sdk.OnInterstitialAdShowSucceeded(plain(&Shared::InterstitialOnAdShowSucceededEvent)));
    subs.push_back(sdk.OnInterstitialAdShowFailed(withError(&Shared::InterstitialOnAdShowFailedEvent)));
    subs.push_back(sdk.OnInterstitialAdClosed(plain(&Shared::InterstitialOnAdClosedEvent)));
    subs.push_back(sdk.OnRewardedVideoAdOpened(plain(&Shared::RewardedVideoOnAdOpenedEvent)));
    subs.push_back(sdk.OnRewardedVideoAdClosed(plain(&Shared::RewardedVideoOnAdClosedEvent)));
    subs.push_back(sdk.OnRewardedVideoAdAvailable(plain(&Shared::RewardedVideoOnAdAvailable)));
    subs.push_back(sdk.OnRewardedVideoAdUnavailable(plain(&Shared::RewardedVideoOnAdUnavailable)));
    subs.push_back(sdk.OnRewardedVideoAdShowFailed(withError(&Shared::RewardedVideoOnAdShowFailedEvent)));
    subs.push_back(sdk.OnRewardedVideoAdRewarded(withPlacement(&Shared::RewardedVideoOnAdRewardedEvent)));
    subs.push_back(sdk.OnRewardedVideoAdClicked(withPlacement(&Shared::RewardedVideoOnAdClickedEvent)));
}

InterstitialLoadResultPtr Shared::LoadInterstitial(InterstitialLoadRequestPtr request) {
    if (!request) throw Exceptions::ArgumentException("An interstitial load needs a request.");
    auto result = std::make_shared<InterstitialLoadResult>();
    // The notices do not say which load they belong to, so this slot decides which object they
    // reach. A new load replaces the earlier interstitial here without raising an event on it.
    currentInterstitial = std::make_shared<IronSourceInterstitial>(std::move(request), result, sdk_);
    sdk_->LoadInterstitial();
    return result;
}

RewardedVideoLoadResultPtr Shared::LoadRewardedVideo(RewardedVideoLoadRequestPtr request) {
    if (!request) throw Exceptions::ArgumentException("A rewarded video load needs a request.");
    auto result = std::make_shared<RewardedVideoLoadResult>();
    // The request is copied, not moved, because its events are raised below. The video gets the
    // provider weakly, so holding a video does not keep the provider alive.
    auto video = std::make_shared<IronSourceRewardedVideo>(request, result, weak_from_this());
    if (sdk_->IsRewardedVideoAvailable()) {
        // The result is completed before the event, so both agree when a subscriber looks. In the
        // other branch the new video is released on return, as nothing else holds it.
        result->RewardedVideo = video;
        request->RaiseOnLoaded(video);
    } else {
        result->Error = "Reward videos are not available.";
        request->RaiseOnFailedToLoad(*result->Error);
    }
    return result;
}

void Shared::SetCurrentRewardVideo(RewardedVideoPtr queuedVideo) {
    if (!queuedVideo) return;
    // The slot needs the concrete type, because the notices read and set HasRewarded, which the
    // base video does not have. A video of another provider leaves the slot unchanged.
    if (auto video = std::dynamic_pointer_cast<IronSourceRewardedVideo>(queuedVideo))
        currentRewardedVideo = std::move(video);
    else
        Platform::Log::Warning("IronSource - only its own rewarded videos can be current.");
}

} // namespace Ostrel::Ads

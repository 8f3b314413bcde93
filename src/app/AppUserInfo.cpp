// The application object's player profile, profile fetch and per-user key-value data.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/UserDataKeys.h"
#include "audio/AudioManager.h"
#include "events/app/ConfigLoadedEvent.h"
#include "events/app/UserChangedEvent.h"
#include "events/app/UserInfoSet.h"
#include "events/app/UserProfileUpdatedEvent.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/core/ClockTime.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantFormat.h"
#include "framework/web/PageAddress.h"
#include "platform/engine/Engine.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using KeyValueStoreAPI = Ostrel::GameHub::GameService::KeyValueStoreAPI;
using Ostrel::Web::PageAddress::LogForm;

// The sound manager reads the same key through its settings source.
static_assert(std::string_view(AudioManager::kUserDataKey) == UserDataKeys::AUDIO);

void ReportBackendCall(const char* label, bool success, const std::string& message) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchBackendAPIEvent(label, success, message);
}

} // namespace

// Replaces the held profile and posts one of three events, picked by comparing the new record with
// the old one. No profile yet, or another ID, gives UserChangedEvent; the same ID at an equal or
// lower level gives UserProfileUpdatedEvent; a higher level gives LevelUpEvent. A rise from level
// 7 to 9 posts a single LevelUpEvent(9). The record is stored before the event, so a listener that
// reads the profile finds the new one.
void App::SetUserInfo(UserInfoRecord info) {
    if (!userInfo_ || userInfo_->ID != info.ID) {
        userInfo_ = std::move(info);
        EventDispatcher::TriggerEvent(UserChangedEvent());
        return;
    }
    if (userInfo_->XpLevel >= info.XpLevel) {
        userInfo_ = std::move(info);
        EventDispatcher::TriggerEvent(UserProfileUpdatedEvent());
        return;
    }
    // The force-reload block of a level rise belongs to the level-up moment, which lifts it when
    // it ends; until that moment is built, nothing would lift it, so nothing takes it.
    const int32_t newLevel = info.XpLevel;
    userInfo_ = std::move(info);
    EventDispatcher::TriggerEvent(LevelUpEvent(newLevel));
}

// Each call sends its own request, but the action pairs wait in one shared list that the first
// answer empties. With two calls under way, the first answer runs both callers' actions; the
// second runs none, though it still updates the profile. Without a game service nothing is queued
// and neither action runs.
void App::FetchMe(Action onSuccess, FailAction onFail) {
    if (!gameService_) return;
    fetchMeCallbacks_.push_back({std::move(onSuccess), std::move(onFail)});
    Platform::Weak<App> self(this);
    gameService_->User->Me(
        authHash_,
        [self](const auto&, const std::optional<GameServiceType::UserAPI::UserInfoResponse>& answer) {
            if (App* app = self.Get()) app->OnFetchMeSuccess(answer);
        },
        [self](const auto&, const std::string& message) {
            if (App* app = self.Get()) app->OnFetchMeFail(message);
        });
}

void App::OnFetchMeSuccess(const std::optional<GameServiceType::UserAPI::UserInfoResponse>& answer) {
    // Every caller so far hears this answer; one who calls from its action waits for the next.
    std::deque<FetchMePair> waiting = std::exchange(fetchMeCallbacks_, {});
    ReportBackendCall("me", true, "");
    if (answer && answer->User) {
        // Must come before the identity link and the clock calculation, which read the ID and the
        // time text from the stored profile.
        SetUserInfo(*answer->User);
        EventDispatcher::TriggerEvent(UserInfoSet());
        if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
            analytics->SetIdentityLink({{"UserID", userInfo_->ID.value_or("")}});
        CalculateTimeDifference();
    } else {
        OstrelLogger::Warning("App.OnFetchMeSuccess() - the answer holds no profile; the profile stays as it was");
    }
    // The actions run last, after the profile and the clock offset have been dealt with. They also
    // run when the answer holds no profile, so success means only that the call was answered.
    for (auto& pair : waiting)
        if (pair.onSuccess) pair.onSuccess();
}

void App::OnFetchMeFail(const std::string& message) {
    // Emptied before the actions run, so an action that retries with FetchMe queues for the next
    // answer and does not change the list being looped over.
    std::deque<FetchMePair> waiting = std::exchange(fetchMeCallbacks_, {});
    ReportBackendCall("me", false, message);
    for (auto& pair : waiting)
        if (pair.onFail) pair.onFail(message);
}

void App::CalculateTimeDifference() {
    const std::string text = userInfo_ ? userInfo_->TimeNow.value_or("") : "";
    // The server's clock text ends in three characters the round-trip form does not take.
    std::optional<Ostrel::Text::InvariantFormat::TimePoint> serverTime;
    // A 30-character text is read as its first 27 characters plus "Z". The length check keeps the
    // unsigned subtraction from wrapping on shorter text, which ends in the warning below like any
    // unreadable time.
    if (text.size() > 3) serverTime = Ostrel::Text::InvariantFormat::ParseRoundTrip(text.substr(0, text.size() - 3) + "Z");
    if (!serverTime) {
        OstrelLogger::Warning("App.CalculateTimeDifference() - the server time does not read as a time; the offset stays: " +
                              LogForm(text));
        return;
    }
    auto difference = Ostrel::Core::ClockTime::Difference(*serverTime, Owner().UtcNow());
    if (!difference) {
        OstrelLogger::Warning("App.CalculateTimeDifference() - the server time lies too far from this clock; the offset stays");
        return;
    }
    timeDifference = *difference;
}

// Both flags are reset before the service check, so without a service the data reads as not loaded
// and not failed. The load number tells an answer whether a newer load has begun: if load 2 starts
// while load 1 is out, the answer to load 1 is reported to analytics and then ignored.
void App::FetchUserData() {
    isUserDataLoaded = false;
    userDataLoadFailure_.reset();
    if (!gameService_) return;
    const uint64_t load = ++userDataLoads_;
    Platform::Weak<App> self(this);
    gameService_->KeyValueStore->GetAllUserData(
        authHash_,
        [self, load](const auto&, const std::optional<KeyValueStoreAPI::AllUserDataResponse>& answer) {
            App* app = self.Get();
            if (!app) return;
            app->OnUserDataSuccess(load, answer);
            // The App and the load number are checked again because the handler above posts an
            // event, and a listener could destroy the App or start another load.
            if (App* still = self.Get(); still && load == still->userDataLoads_) still->isUserDataLoaded = true;
        },
        [self, load](const auto&, const std::string& message) {
            if (App* app = self.Get()) app->OnUserDataFail(load, message);
        });
}

void App::OnUserDataSuccess(uint64_t load, const std::optional<KeyValueStoreAPI::AllUserDataResponse>& answer) {
    ReportBackendCall("user_key_store", true, "");
    // Only the latest load's answer counts: an older one holds another moment's (or another
    // account's) data.
    if (load != userDataLoads_) return;
    if (!answer) {
        OstrelLogger::Warning("App.OnUserDataSuccess() - the answer holds no data; the local copy stays as it was");
        return;
    }
    auto& data = KeyValueStoreAPI::UserDataDict;
    // Cleared first so that keys the server no longer sends disappear; an answer without Values
    // leaves the store empty. If a key comes twice the later value wins, and a key without a value
    // is kept as an empty string.
    data.clear();
    if (answer->Values)
        for (const auto& pair : *answer->Values) {
            if (!pair.Key) {
                OstrelLogger::Warning("App.OnUserDataSuccess() - a value without a key is left out");
                continue;
            }
            data[*pair.Key] = pair.Value.value_or("");
        }
    DetermineAudioManagerMuteSetting();
    EventDispatcher::TriggerEvent(ConfigLoadedEvent());
}

void App::OnUserDataFail(uint64_t load, const std::string& message) {
    ReportBackendCall("user_key_store", false, message);
    // An older load's failure is no failure of the load that replaced it.
    if (load != userDataLoads_) return;
    userDataLoadFailure_ = message;
}

// The store says whether sound is on while SetMute takes the opposite, hence the negation. With no
// stored setting the sound is unmuted.
void App::DetermineAudioManagerMuteSetting() {
    bool muted = false;
    const auto& data = KeyValueStoreAPI::UserDataDict;
    if (auto it = data.find(UserDataKeys::AUDIO); it != data.end()) {
        auto soundOn = AudioManager::StoredSoundOn(it->second);
        if (!soundOn) {
            OstrelLogger::Warning("App - the stored sound setting is not a whole number; the sound stays as it was: " +
                                  LogForm(it->second));
            return;
        }
        muted = !*soundOn;
    }
    if (auto* audio = AudioManager::Instance()) audio->SetMute(muted);
}

// An empty value is ignored, so a key cannot be blanked through this call. The local copy is
// written before the service check and so changes even without a game service.
void App::SetUserData(const std::string& key, const std::string& value, bool isPublic) {
    if (value.empty()) return;
    KeyValueStoreAPI::UserDataDict[key] = value;
    if (!gameService_) return;
    KeyValueStoreAPI::UserData record;
    record.Key = key;
    record.Value = value;
    record.Public = isPublic;
    record.Hash = authHash_;
    // The local copy keeps the value whatever the server answers.
    gameService_->KeyValueStore->SetUserData(record, nullptr, [key](const auto&, const std::string& message) {
        OstrelLogger::Warning("App.SetUserData() - the server did not store " + LogForm(key) + ": " + LogForm(message));
    });
}

} // namespace Morrowgate::KestroCasino

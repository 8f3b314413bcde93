/*
 * Fetches headlines, lays them out in a row and moves the row left in repeated passes. Each pass
 * is a routine: MoveTicker shifts the row until its last item stands at the strip's start, then
 * raises scrollDone, whose handler moves that item to the front and starts the next pass. Changed
 * news is only flagged, and fetched when the player returns to the lobby or the ticker is enabled.
 * The tickers vector and the row's child order have to stay in step, since the vector's last entry
 * is taken as the rightmost item.
 */
#include "lobby/chrome/NewsTicker.h"

#include <algorithm>

#include "app/App.h"
#include "framework/events/BrindelEventType.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/DeepLinkRouterLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

using Morrowgate::KestroCasino::BrindelEventType;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

namespace {

constexpr BrindelEventType kReturnKeys[] = {BrindelEventType::RETURN_TO_LOBBY, BrindelEventType::RIGHT_BAR_OPEN};

} // namespace

void NewsTicker::OnSceneStart() {
    FetchNews();
    scrollDone.Add({this, &NewsTicker::ScrollDone});
    EventDispatcher::AddListener(ToString(BrindelEventType::NEWS_CHANGED), Callback(this, &NewsTicker::OnNewsChanged));
    for (auto key : kReturnKeys) EventDispatcher::AddListener(ToString(key), Callback(this, &NewsTicker::OnLobbyReturned));
    listening_ = true;
}

void NewsTicker::OnEnabled() {
    // LobbyReturned may activate this object, which enables it and can lead back here; returning_
    // keeps that from running the return twice.
    if (requiresUpdate && !returning_) LobbyReturned();
}

void NewsTicker::OnDestroyed() {
    if (listening_) {
        EventDispatcher::RemoveListener(ToString(BrindelEventType::NEWS_CHANGED), Callback(this, &NewsTicker::OnNewsChanged));
        for (auto key : kReturnKeys)
            EventDispatcher::RemoveListener(ToString(key), Callback(this, &NewsTicker::OnLobbyReturned));
        scrollDone.Remove({this, &NewsTicker::ScrollDone});
    }
    listening_ = false;
    StopAllRoutines();
}

void NewsTicker::FetchNews() {
    auto* service = gameService;
    if (!service)
        if (auto* app = Morrowgate::KestroCasino::App::Instance()) service = app->GameService();
    if (!service || !service->News) return;
    // Only the newest request may answer: if request 1 is still open when request 2 starts, the
    // late reply to 1 fails the serial check and cannot add its items to the row.
    const unsigned serial = ++fetchSerial_;
    Platform::Weak<NewsTicker> self(this);
    service->News->TickerNews(
        [self, serial](const auto&, const std::optional<std::vector<NewsResponse>>& items) {
            auto* ticker = self.Get();
            if (!ticker || serial != ticker->fetchSerial_) return;
            ticker->OnNewsSuccess(items.value_or(std::vector<NewsResponse>{}));
        },
        [self, serial](const auto&, const std::string& message) {
            auto* ticker = self.Get();
            if (ticker && serial == ticker->fetchSerial_) ticker->OnNewsFail(message);
        });
}

void NewsTicker::OnNewsSuccess(const std::vector<NewsResponse>& items) {
    if (!layoutGroup) return;
    auto* engine = Platform::Engine::Current();
    for (const auto& item : items) {
        auto* object = engine ? engine->Instantiate(TickerTextTemplate, &layoutGroup->Object()) : nullptr;
        if (!object) {
            OstrelLogger::Warning("NewsTicker - no item template \"" + TickerTextTemplate + "\"; the news is not shown");
            return;
        }
        if (auto* text = object->GetComponentInChildren<Platform::UI::Text>()) text->SetText(item.Headline.value_or(""));
        const std::string action = item.Action.value_or("");
        if (auto* button = object->GetComponentInChildren<Platform::UI::Button>()) {
            button->interactable = !action.empty();
            if (!action.empty()) {
                Platform::Weak<NewsTicker> self(this);
                button->AddListener([self, action] {
                    if (auto* ticker = self.Get()) ticker->HandleAction(action);
                });
            }
        }
        tickers.push_back(object);
    }
    // Nothing to measure: an empty list never scrolls.
    if (!tickers.empty()) SetupAndMove(true);
}

void NewsTicker::OnNewsFail(const std::string&) {}

float NewsTicker::LayoutWidth() const { return layoutRect ? layoutRect->Size().x : 0; }

void NewsTicker::SetupAndMove(bool first) {
    if (!layoutGroup || !layoutRect || tickers.empty()) return;
    // New or re-ordered items are measured now, not at the end of the frame.
    Platform::UI::LayoutGroup::ForceRebuild(layoutGroup->Object());
    layoutRect->anchoredPosition = {LayoutWidth() / 2, 0};
    // Kept as a clock time so that a return to the lobby during the first delay can wait out just
    // the remainder.
    if (first) waitEndsAt_ = Platform::Time::TimeSinceStart() + kFirstPassDelay;
    scrollRoutine = StartRoutine(MoveTicker(first, first ? kFirstPassDelay : 0));
}

Platform::Routine NewsTicker::MoveTicker(bool first, double wait) {
    if (first && wait > 0) co_await Platform::Wait::Seconds(wait);
    // A pass never ends in the frame it began, so passes cannot chain without bound.
    if (!first) co_await Platform::Wait::NextFrame();
    if (tickers.empty() || !layoutRect || !layoutGroup) co_return;
    Platform::UI::LayoutGroup::ForceRebuild(layoutGroup->Object());
    const float w = tickers.back()->Transform().Size().x;
    const auto& padding = layoutGroup->padding;
    while (true) {
        // With a row 1000 wide, a last item 300 wide and 40 of padding on each side, x runs from
        // 500 down to 300 + 80 - 500 = -120. The row's right edge is then at 380 and the last item
        // spans 40 to 340, just where it lands once it is made first and x is reset, so it does
        // not seem to jump.
        const float bound = w + padding.left + padding.right - LayoutWidth() / 2;
        auto& position = layoutRect->anchoredPosition;
        // A lone item's row starts on the bound itself, so its first step to the left ends the
        // pass.
        if (position.x < bound) break;
        position = {position.x - kScrollSpeed * Platform::Time::DeltaTime(), 0};
        co_await Platform::Wait::NextFrame();
    }
    scrollDone.Raise();
}

void NewsTicker::ScrollDone() {
    if (tickers.empty()) return;
    auto* last = tickers.back();
    last->SetAsFirstSibling();
    // Mirrors the sibling move in the vector: A, B, C becomes C, A, B.
    std::rotate(tickers.rbegin(), tickers.rbegin() + 1, tickers.rend());
    SetupAndMove(false);
}

void NewsTicker::OnNewsChanged(const Ostrel::Events::IEvent&) { requiresUpdate = true; }

void NewsTicker::OnLobbyReturned(const Ostrel::Events::IEvent&) { LobbyReturned(); }

void NewsTicker::LobbyReturned() {
    returning_ = true;
    if (!Object().ActiveSelf()) Object().SetActive(true);
    returning_ = false;
    // Both are read before the stop, after which the routine no longer counts as running.
    const bool hadPass = scrollRoutine.State() != nullptr;
    const bool inFirstWait = scrollRoutine.IsRunning() && Platform::Time::TimeSinceStart() < waitEndsAt_;
    StopRoutine(scrollRoutine);
    if (requiresUpdate) {
        ClearItems();
        requiresUpdate = false;
        FetchNews();
        return;
    }
    // A pass is only carried on here, not begun: without an earlier pass, without items or under
    // an inactive parent there is nothing to resume.
    if (!hadPass || tickers.empty() || !Object().ActiveInHierarchy()) return;
    // Stopped 3 seconds before waitEndsAt_, the first pass waits those 3 again; a later pass goes
    // on from where the row stands.
    const double waitLeft = inFirstWait ? waitEndsAt_ - Platform::Time::TimeSinceStart() : 0;
    scrollRoutine = StartRoutine(MoveTicker(inFirstWait, waitLeft));
}

void NewsTicker::ClearItems() {
    for (auto* item : tickers) item->Destroy();
    tickers.clear();
    // The empty handle makes hadPass false, so a return before the new items arrive does not start
    // a pass.
    scrollRoutine = {};
}

void NewsTicker::HandleAction(const std::string& action) {
    if (auto* router = Morrowgate::KestroCasino::DeepLinkRouterLink::Current()) {
        router->HandlePayloadDirect(action);
        return;
    }
    // The action may carry a campaign's payload: not logged.
    OstrelLogger::Warning("NewsTicker - no deep-link router; a headline's action is dropped");
}

std::vector<std::string> NewsTicker::Headlines() const {
    // Follows the present order of the row, which turns with each pass, not the order in which the
    // items were fetched.
    std::vector<std::string> out;
    for (auto* item : tickers)
        if (auto* text = item->GetComponentInChildren<Platform::UI::Text>()) out.push_back(text->PlainText());
    return out;
}

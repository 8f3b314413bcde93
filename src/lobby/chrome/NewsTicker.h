#pragma once
// The news strip: the server's headlines in one row that scrolls right to left. Each pass moves
// the row until its last headline has reached the strip's left edge, then that headline moves to
// the front and the next pass starts from the left edge again, so the strip runs seamlessly. A
// tapped headline hands its action to the deep-link router. A news change waits for the next
// lobby return, which refetches.
//
// Main thread only: the hooks, the event handlers, the news callbacks and the scroll routine.
#include <string>
#include <vector>

#include "framework/core/Signal.h"
#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "server/api/NewsAPI.h"

namespace Platform {
class GameObject;
class RectTransform;
} // namespace Platform
namespace Platform::UI {
class HorizontalLayoutGroup;
class ScrollRect;
} // namespace Platform::UI

class NewsTicker : public Platform::Component {
public:
    using NewsResponse = Ostrel::GameHub::GameService::NewsAPI::NewsResponse;

    // Units per second the row moves left.
    static constexpr float kScrollSpeed = 175;
    // Seconds a new list stands still before its first pass.
    static constexpr double kFirstPassDelay = 0.5;

    Platform::UI::ScrollRect* scrollView = nullptr;
    Platform::UI::HorizontalLayoutGroup* layoutGroup = nullptr;
    Platform::RectTransform* layoutRect = nullptr;
    // The item template: a text with a button, not interactable.
    std::string TickerTextTemplate = "TickerText";
    std::vector<Platform::GameObject*> tickers;
    Ostrel::Core::Signal<> scrollDone;
    bool requiresUpdate = false;
    Platform::RoutineHandle scrollRoutine;
    // Null: the application object's.
    Ostrel::GameHub::GameService* gameService = nullptr;

    void FetchNews();
    void OnNewsSuccess(const std::vector<NewsResponse>& items);
    void OnNewsFail(const std::string& message);
    void SetupAndMove(bool first);
    Platform::Routine MoveTicker(bool first, double wait);
    void ScrollDone();
    void OnNewsChanged(const Ostrel::Events::IEvent& event);
    void OnLobbyReturned(const Ostrel::Events::IEvent& event);

    // The headlines in row order, for the dump and the script.
    std::vector<std::string> Headlines() const;

protected:
    void OnSceneStart() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void LobbyReturned();
    void ClearItems();
    void HandleAction(const std::string& action);
    float LayoutWidth() const;

    bool listening_ = false;
    bool returning_ = false;
    // Which fetch an answer belongs to; only the latest one's answer fills the row.
    unsigned fetchSerial_ = 0;
    // Game time at which the first pass's wait ends, so a pause in the wait resumes it.
    double waitEndsAt_ = 0;
};

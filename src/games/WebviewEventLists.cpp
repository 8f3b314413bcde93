// Operations of the web game host for event game lists and catalogue failures; the lobby does
// not call them yet.
#include "games/WebviewHelper.h"

#include <chrono>

#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

namespace Morrowgate::KestroCasino {

// Waits until the list's start time has passed. It ends at once when the time is absent,
// unreadable or already past. The list is taken by value, so it lives in the coroutine for the
// whole wait.
Platform::Routine WebviewHelper::HandleEventGameListStart(EventGameList list) {
    if (!list.StartTime) co_return;
    auto start = CatalogueDates::Parse(*list.StartTime, std::chrono::minutes(0));
    if (!start) co_return;
    // Shifts the start onto the device clock that is compared below: with a difference of 5
    // minutes, a 12:00 start is awaited until 11:55. Without an app the time stays unshifted.
    if (auto* app = App::Instance()) *start -= app->TimeDifference();
    if (*start <= std::chrono::system_clock::now()) co_return;
    const auto when = *start;
    co_await Platform::Wait::Until([when] { return std::chrono::system_clock::now() > when; });
    Ostrel::Logging::OstrelLogger::Info("Event start reloaded lobby");
}

void WebviewHelper::OnEventGameListFail(const Ostrel::GameHub::WebRequestResultPtr&, const std::string& errorMessage) {
    ShowCatalogueFailure(errorMessage);
}

void WebviewHelper::OnGamesInfoRequestFail(const Ostrel::GameHub::WebRequestResultPtr&, const std::string& errorMessage) {
    ShowCatalogueFailure(errorMessage);
}

// Unlike the two failures above, this one shows the player nothing.
void WebviewHelper::OnLeaderboardsFailure(const Ostrel::GameHub::WebRequestResultPtr&, const std::string&) {}

// Shows the message as the body of the generic error dialog. Without a popup manager the message
// is dropped.
void WebviewHelper::ShowCatalogueFailure(const std::string& message) {
    auto* popups = PopupManager::Instance();
    if (!popups) return;
    auto data = std::make_shared<ErrorGenericDialogData>();
    data->Body = message;
    PopupOptions options;
    options.data = data;
    popups->CreatePopup(DialogName::ERROR_GENERIC, options);
}

} // namespace Morrowgate::KestroCasino

/*
 * Shows a marketing message and, when its button collects a campaign, plays the coin animation and
 * reports the grant to analytics. Init fills the texts from the dialog data; the button click then
 * reads the same data to choose between closing and collecting. Reporting parses the campaign
 * payload for its tracking fields and falls back to placeholders when there are none to read, so a
 * bad payload does not keep the dialog open.
 */
#include "ui/dialogs/SwrveGenericDialog.h"

#include <optional>
#include <string>

#include "analytics/BrindelAnalyticsManager.h"
#include "events/app/TriggerCoinAnim.h"
#include "audio/AudioManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/json/JsonText.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace Morrowgate::KestroCasino;

namespace {

// The campaign fields the grant report carries, as the claimed payload holds them.
struct CampaignJSON {
    // Optional, so that a field without a value can be told from the rest and sent as an empty
    // string by Or.
    std::optional<std::string> action, id, src, medium, pid, spid, source;
    static constexpr auto Members() {
        using R = CampaignJSON;
        return std::tuple{Ostrel::Json::Field("action", &R::action), Ostrel::Json::Field("id", &R::id),
                          Ostrel::Json::Field("src", &R::src),       Ostrel::Json::Field("medium", &R::medium),
                          Ostrel::Json::Field("pid", &R::pid),       Ostrel::Json::Field("spid", &R::spid),
                          Ostrel::Json::Field("source", &R::source)};
    }
};

void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}

std::string Or(const std::optional<std::string>& value) { return value.value_or(std::string{}); }

} // namespace

// The data check comes before any text is touched, so a dialog made without its data fails here
// and not at the first click.
void SwrveGenericDialog::Init() {
    KBDialog::Init();
    auto* data = GetDialogData<SwrveGenericDialogData>();
    if (!data)
        throw Ostrel::Exceptions::InvalidOperationException(Object().Name() +
                                                            ".Init() - MARKETING_GENERIC needs SwrveGenericDialogData");
    // Formatting goes off before the texts are set, so tags in outside text are not interpreted.
    // It is not switched on here: without PlainText the template's setting stands.
    for (auto* text : {titleText, bodyText})
        if (text && data->PlainText) text->richText = false;
    if (titleText) titleText->SetText(data->Title);
    if (bodyText) bodyText->SetText(data->Body);
}

// The index is the button's place in actionButtons; the template puts the OK button at 0. Other
// indexes are ignored.
void SwrveGenericDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == static_cast<int>(ActionButtons::Ok)) OnOkButtonClicked();
}

void SwrveGenericDialog::OnOkButtonClicked() {
    Play(AudioId::SFX_CLICK);
    auto* data = GetDialogData<SwrveGenericDialogData>();
    if (!data) return;
    switch (data->ButtonAction) {
    case SwrveGenericDialogData::ButtonActions::Close: break;
    case SwrveGenericDialogData::ButtonActions::CollectCampaign:
        Ostrel::Events::EventDispatcher::TriggerEvent(TriggerCoinAnim());
        ReportGrant();
        break;
    // An unknown action leaves the dialog open, without the closing sound.
    default: return;
    }
    Play(AudioId::SFX_DIALOG_CLOSE_CLICK);
    Close(false);
}

// Nothing is parsed or sent without data or an analytics manager. Otherwise one currency event
// goes out, followed by one event per booster: 500 coins and two boosters make three events.
void SwrveGenericDialog::ReportGrant() const {
    auto* data = GetDialogData<SwrveGenericDialogData>();
    auto* analytics = Analytics::BrindelAnalyticsManager::Instance();
    if (!data || !analytics) return;
    // Stays empty for a missing payload as well as an unreadable one, so both take the placeholder
    // path at the end.
    std::optional<CampaignJSON> campaign;
    if (!data->CampaignPayload.empty()) {
        try {
            campaign = Ostrel::Json::Read<CampaignJSON>(data->CampaignPayload);
        } catch (const std::exception& error) {
            // The chips are granted either way; report them without the campaign's fields.
            Ostrel::Logging::OstrelLogger::Error("{0}.OnOkButtonClicked() - campaign payload is not readable: {1}",
                                                 Object().Name(), std::string(error.what()));
        }
    }
    // A parsed campaign with no id reports an empty id, while a payload that could not be parsed
    // reports "-".
    if (campaign) {
        analytics->DispatchCurrencyAddEventCampaign(Or(campaign->id), "coin", data->Coins, Or(campaign->src),
                                                    Or(campaign->medium), Or(campaign->pid), Or(campaign->spid),
                                                    Or(campaign->source));
        // Booster events carry the whole payload as text besides the parsed id and source.
        for (const auto& booster : data->Boosters)
            analytics->DispatchBoosterAddEventCampaign(Or(booster.name), Or(booster.type), "campaign", booster.duration,
                                                       booster.value, data->CampaignPayload, Or(campaign->id),
                                                       Or(campaign->src));
        return;
    }
    // Returning above keeps this fallback from reporting the same grant twice.
    analytics->DispatchCurrencyAddEventCampaign("-", "coin", data->Coins, "-", "-", "-", "-", "-");
    for (const auto& booster : data->Boosters)
        analytics->DispatchBoosterAddEvent(Or(booster.name), Or(booster.type), "campaign", booster.duration, booster.value);
}

void SwrveGenericDialog::OnIAMShowing(bool isShowing) {
    if (isShowing)
        DisableAllButtons();
    else
        EnableAllButtons();
}

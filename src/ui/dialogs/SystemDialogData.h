#pragma once
// The data objects of the system dialogs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "server/api/StoreRecords.h"
#include "ui/dialogs/DialogData.h"

// The generic error dialog's texts.
class ErrorGenericDialogData : public DialogData {
public:
    static constexpr const char* DEFAULT_BUTTON_TEXT = "OK";
    static constexpr const char* DEFAULT_BODY_TEXT =
        "We're sorry. We lost communication with our servers. Please check your network connection and try again.";
    static inline const std::string DEFAULT_TITLE_TEXT = "Something Went Wrong";

    std::string Title = DEFAULT_TITLE_TEXT;
    std::string Body = DEFAULT_BODY_TEXT;
    // Not shown: the button's label belongs to the template.
    std::string ButtonText = DEFAULT_BUTTON_TEXT;

    ErrorGenericDialogData() = default;
    explicit ErrorGenericDialogData(std::string body) : Body(std::move(body)) {}
};

class InputBlockerDialogData : public DialogData {
public:
    InputBlockerDialogData(bool showBusyIndicator, bool isScrimInvisible)
        : showBusyIndicator(showBusyIndicator), isScrimInvisible(isScrimInvisible) {}
    bool showBusyIndicator;
    bool isScrimInvisible;
};

class RegionBlockDialogData : public DialogData {};

class CTAGenericDialogData : public DialogData {
public:
    Platform::UI::SpritePtr BGImage;
    Platform::UI::SpritePtr ButtonImage;
};

// The generic marketing dialog's data.
class SwrveGenericDialogData : public DialogData {
public:
    enum class ButtonActions { Close = 0, CollectCampaign = 1 };

    std::string Title = "Swrve Generic Title";
    std::string Body = "This message has not been initialized";
    ButtonActions ButtonAction = ButtonActions::Close;
    int32_t Coins = 0;
    // The JSON payload of the campaign just claimed; empty for none.
    std::string CampaignPayload;
    std::vector<Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StoreBooster> Boosters;
    // Title and body shown as they stand, without formatting tags (text from outside the app).
    bool PlainText = false;

    SwrveGenericDialogData() = default;
    SwrveGenericDialogData(std::string title, std::string body, ButtonActions buttonAction, int32_t coins,
                           std::string campaignPayload)
        : Title(std::move(title)), Body(std::move(body)), ButtonAction(buttonAction), Coins(coins),
          CampaignPayload(std::move(campaignPayload)) {}
};

#pragma once
// What the application object asks of the areas above it, without including them: the popup
// manager's dialogs (implemented by the dialogs area) and the advert and marketing providers
// (made by their own areas; the program registers how). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Config.h"
#include "platform/engine/Weak.h"
#include "server/connection/SupervisorLinks.h"

namespace Platform {
class GameObject;
}

namespace Morrowgate::KestroCasino {

// The popup manager as the application object uses it. Dialog names are the DialogName texts
// ("PURCHASE_CONFIRM").
class AppDialogsLink : public CurrentLink<AppDialogsLink> {
public:
    using CloseAction = std::function<void()>;

    // FORCED_UPDATE, animated, without data or close action.
    virtual void OpenForcedUpdateDialog() = 0;
    // INPUT_BLOCKER, animated, with or without the busy spinner; null when one is already open.
    virtual Platform::GameObject* OpenInputBlocker(bool showBusyIndicator) = 0;
    // Closes a dialog made here without its fade; a dialog already gone: nothing.
    virtual void CloseWithoutAnimation(Platform::GameObject* dialog) = 0;
    virtual bool IsDialogOpen(std::string_view dialogName) const = 0;
    // ERROR_GENERIC with these texts, waiting in the popup queue; null when it was not made.
    virtual Platform::GameObject* QueueErrorDialog(const std::string& title, const std::string& body,
                                                   CloseAction onClose) = 0;
    // ERROR_GENERIC with these texts, opened now; null when one is already open.
    virtual Platform::GameObject* OpenErrorDialog(const std::string& title, const std::string& body, bool skipAnim,
                                                  CloseAction onClose) = 0;

    // The sign-in dialogs. A link without them opens nothing (and says so), so a sign-in that
    // needs one stops there.
    struct TermsTexts {
        std::string Title;
        std::string ConfirmTitle;
        std::string ConfirmMessage;
        std::string MainMessage;
    };
    // TOS_PP without its animation; onClose runs once it has closed.
    virtual Platform::GameObject* OpenTermsDialog(const TermsTexts& texts, bool isUpdate, CloseAction onClose);
    // GDPR_MARKETING_OPT_IN, animated, without data; onClose runs once it has closed.
    virtual Platform::GameObject* OpenMarketingConsentDialog(CloseAction onClose);
    virtual Platform::GameObject* OpenRegionBlockDialog();
};

// The advert provider the application object keeps for the life of the process.
class AdvertProviderHandle {
public:
    virtual ~AdvertProviderHandle() = default;
    // The provider's type name ("Ostrel.Ads.AdProvider+IronSourceAdProvider").
    virtual std::string Name() const = 0;
};

// The marketing provider as the application object uses it.
class MarketingProviderHandle {
public:
    using Listener = std::function<void()>;
    virtual ~MarketingProviderHandle() = default;
    virtual std::string Name() const = 0;
    // The provider's message-displayed notification; one listener, replaced by a later one,
    // removed by an empty one.
    virtual void SetMessageDisplayedListener(Listener listener) = 0;
    // Logs the player in with the provider; a provider without log-in ignores it.
    virtual void MarketingLogin(const std::string& userId) { (void)userId; }
    virtual void UpdateUserAttributes(const std::map<std::string, std::string>& attributes) { (void)attributes; }
};

// How the two providers are made from the configuration asset and a key. Until the program
// registers them, the application object has no providers (and says so).
struct AppProviderFactories {
    std::function<std::shared_ptr<AdvertProviderHandle>(const Ostrel::Core::Config&, const std::string& key)>
        makeAdProvider;
    std::function<std::shared_ptr<MarketingProviderHandle>(const Ostrel::Core::Config&, const std::string& key)>
        makeMarketingProvider;

    static const AppProviderFactories& Current();
    static void Set(AppProviderFactories factories);
};

} // namespace Morrowgate::KestroCasino

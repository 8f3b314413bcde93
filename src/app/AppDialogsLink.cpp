// What a dialogs link without the sign-in dialogs does: nothing, said in the log.
#include "app/AppLinks.h"
#include "framework/logging/OstrelLogger.h"

namespace Morrowgate::KestroCasino {
namespace {

Platform::GameObject* Missing(const char* dialog) {
    Ostrel::Logging::OstrelLogger::Error(std::string("AppDialogsLink - this link cannot open ") + dialog);
    return nullptr;
}

} // namespace

Platform::GameObject* AppDialogsLink::OpenTermsDialog(const TermsTexts&, bool, CloseAction) { return Missing("TOS_PP"); }
Platform::GameObject* AppDialogsLink::OpenMarketingConsentDialog(CloseAction) {
    return Missing("GDPR_MARKETING_OPT_IN");
}
Platform::GameObject* AppDialogsLink::OpenRegionBlockDialog() { return Missing("REGION_BLOCK"); }

} // namespace Morrowgate::KestroCasino

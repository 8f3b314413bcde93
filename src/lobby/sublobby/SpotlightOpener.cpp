/*
 * Passes a spotlight request on to OpenSpotlightDialog and ignores the object it returns.
 */
#include "lobby/sublobby/SpotlightOpener.h"

#include "lobby/sublobby/SpotlightDialog.h"

namespace Morrowgate::KestroCasino {

void SpotlightOpener::OpenSpotlight(std::shared_ptr<SpotlightDialogData> data) { OpenSpotlightDialog(std::move(data)); }

} // namespace Morrowgate::KestroCasino

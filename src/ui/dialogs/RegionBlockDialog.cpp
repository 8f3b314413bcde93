/*
 * Adds one step to the common dialog start: reporting the restriction, skipped without an
 * analytics manager.
 */
#include "ui/dialogs/RegionBlockDialog.h"

#include "analytics/BrindelAnalyticsManager.h"

void RegionBlockDialog::Init() {
    KBDialog::Init();
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchAppRegionRestrictedEvent("-");
}

/*
 * Keeps a second copy of the value map as the save point: Commit fills it, and DiscardUnsaved puts
 * it back, which also clears the changed mark; before the first save that copy is empty.
 */
#include "platform/storage/MemoryLocalSettings.h"

namespace Platform {

bool MemoryLocalSettings::Commit(SettingsValues& values) {
    saved_ = values.All();
    values.MarkSaved();
    ++saveCount_;
    return true;
}

int MemoryLocalSettings::SaveCount() const {
    std::lock_guard lock(mutex_);
    return saveCount_;
}

bool MemoryLocalSettings::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return values_.Dirty();
}

void MemoryLocalSettings::DiscardUnsaved() {
    std::lock_guard lock(mutex_);
    values_.Replace(saved_);
}

} // namespace Platform

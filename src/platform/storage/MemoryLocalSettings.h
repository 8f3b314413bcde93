#pragma once
// Local settings kept in memory only, for tests. Save records a save point: DiscardUnsaved goes
// back to it, the way a crash loses what a real store had not saved.
#include "platform/storage/BufferedLocalSettings.h"

namespace Platform {

class MemoryLocalSettings final : public BufferedLocalSettings {
public:
    // How often Save was called.
    int SaveCount() const;
    // Whether values changed since the last save.
    bool HasUnsavedChanges() const;
    // Drops every change made since the last save.
    void DiscardUnsaved();

protected:
    bool Commit(SettingsValues& values) override;

private:
    SettingsValues::Map saved_;
    int saveCount_ = 0;
};

} // namespace Platform

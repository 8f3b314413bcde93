#pragma once
// The base of the silent configuration groups: an invalid group shows nothing, and its readers
// see the fields' initial values.
#include "app/config/ConfigGroupBase.h"

namespace Assets::Scripts::Config {

class KCConfig : public ConfigGroupBase {
public:
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return nullptr; }
    bool IsConfigValidated() const override { return configIsValid; }

protected:
    using ConfigGroupBase::ConfigGroupBase;
};

} // namespace Assets::Scripts::Config

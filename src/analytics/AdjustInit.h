#pragma once
// Boot-time start of the attribution SDK: a persistent "Adjust" object with the SDK's component
// (set to start manually) and one start with the configured settings and app secret. Joins the
// framework root's initialisers as "Ostrel.Plugins.AdjustInit". Main thread only.
#include "framework/core/Config.h"
#include "platform/sdk/Adjust.h"

namespace Ostrel::Plugins {

class AdjustInit {
public:
    static constexpr const char* FullTypeName = "Ostrel.Plugins.AdjustInit";

    AdjustInit() = delete;

    static void Initialize(const Ostrel::Core::Config& config);

    // The configuration's log level in the SDK's numbering (Suppress is 7).
    static Platform::Sdk::AdjustLogLevel SdkLogLevel(Ostrel::Core::AdjustLogLevel level);
};

} // namespace Ostrel::Plugins

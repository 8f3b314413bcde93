#pragma once
// Boot-time set-up of the publisher analytics: a persistent "QuillmereAnalyticsPlugin" object
// carrying the configured ids. The plug-in starts itself on its first frame. Joins the framework
// root's initialisers as "Ostrel.Plugins.QuillmereAnalyticsInit". Main thread only.
#include "framework/core/Config.h"

namespace Ostrel::Plugins {

class QuillmereAnalyticsInit {
public:
    static constexpr const char* FullTypeName = "Ostrel.Plugins.QuillmereAnalyticsInit";

    QuillmereAnalyticsInit() = delete;

    static void Initialize(const Ostrel::Core::Config& config);
};

} // namespace Ostrel::Plugins

/*
 * Registers a boot initialiser that builds the plug-in's scene object and fills its settings from
 * the configuration.
 */
#include "analytics/QuillmereAnalyticsInit.h"

#include "analytics/QuillmereAnalyticsPlugin.h"
#include "framework/core/InitializerRegistry.h"
#include "platform/engine/GameObject.h"

namespace Ostrel::Plugins {
namespace {

// Constructed during static initialisation, so the class is registered before any configuration
// exists.
const Core::InitializerRegistration<QuillmereAnalyticsInit> joined{QuillmereAnalyticsInit::FullTypeName};

// The configuration asset has no null: an id left empty is an id not set.
OptionalText Setting(const std::string& text) { return text.empty() ? OptionalText() : OptionalText(text); }

} // namespace

void QuillmereAnalyticsInit::Initialize(const Core::Config& config) {
    const Core::PlatformConfig& platform = config.Platform();
    auto* object = Platform::GameObject::Create("QuillmereAnalyticsPlugin");
    // Kept inactive while the fields are filled, so the plug-in cannot start with its default ids
    // of "0".
    object->SetActive(false);
    object->DontDestroyOnLoad();
    auto* plugin = object->AddComponent<QuillmereAnalyticsPlugin>();
    // An id left empty overwrites the "0" default with an absent value, which QuillmereAppInfo
    // later refuses for all but the user id.
    plugin->appId = Setting(platform.QMAAppId);
    plugin->gameId = Setting(platform.QMAGameId);
    plugin->token = Setting(platform.QMAToken);
    plugin->userId = Setting(platform.QMAUserId);
    plugin->debugMode = !config.IsProductionEnvironment;
    object->SetActive(true);
}

} // namespace Ostrel::Plugins

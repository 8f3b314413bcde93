/*
 * Carries the attribution settings from the platform configuration into the SDK at boot. They are
 * written to the component first, and the start configuration is then built mostly from the
 * component's fields, so both hold the same values. The app secret goes straight from the
 * configuration to the start call.
 */
#include "analytics/AdjustInit.h"

#include "framework/core/InitializerRegistry.h"
#include "platform/engine/GameObject.h"

namespace Ostrel::Plugins {
namespace {

// Constructed during static initialisation, so nothing in this file calls Initialize directly.
const Core::InitializerRegistration<AdjustInit> joined{AdjustInit::FullTypeName};

} // namespace

Platform::Sdk::AdjustLogLevel AdjustInit::SdkLogLevel(Core::AdjustLogLevel level) {
    using Sdk = Platform::Sdk::AdjustLogLevel;
    // Mapped by name, so the two enums need not share numbers. A value that no case names falls
    // through to Info.
    switch (level) {
    case Core::AdjustLogLevel::Verbose: return Sdk::Verbose;
    case Core::AdjustLogLevel::Debug: return Sdk::Debug;
    case Core::AdjustLogLevel::Info: return Sdk::Info;
    case Core::AdjustLogLevel::Warn: return Sdk::Warn;
    case Core::AdjustLogLevel::Error: return Sdk::Error;
    case Core::AdjustLogLevel::Assert: return Sdk::Assert;
    case Core::AdjustLogLevel::Suppress: return Sdk::Suppress;
    }
    return Sdk::Info;
}

void AdjustInit::Initialize(const Core::Config& config) {
    using namespace Platform::Sdk;
    const Core::PlatformConfig& platform = config.Platform();

    auto* object = Platform::GameObject::Create("Adjust");
    // Inactive while the component is added and filled, so it is not activated with half its
    // settings.
    object->SetActive(false);
    object->DontDestroyOnLoad();
    auto* adjust = object->AddComponent<AdjustComponent>();
    adjust->startManually = true;
    adjust->appToken = platform.AdjustAppToken;
    adjust->eventBuffering = platform.AdjustEnableEventBuffering;
    adjust->logLevel = SdkLogLevel(platform.AdjustLogLevel);
    adjust->environment = platform.AdjustIsSandbox ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production;

    // The third argument is true just for the Suppress level.
    AdjustConfig start(adjust->appToken, adjust->environment, adjust->logLevel == AdjustLogLevel::Suppress);
    start.SetLogLevel(adjust->logLevel);
    // This and launchDeferredDeeplink are not set here, so the component's own defaults reach the
    // SDK.
    start.SetSendInBackground(adjust->sendInBackground);
    start.SetEventBufferingEnabled(adjust->eventBuffering);
    start.SetLaunchDeferredDeeplink(adjust->launchDeferredDeeplink);
    start.SetAppSecret(platform.secretId, platform.info1, platform.info2, platform.info3, platform.info4);

    object->SetActive(true);
    AdjustSdk::Start(start);
}

} // namespace Ostrel::Plugins

#pragma once
// The developer tweak store. This build carries no tweaks: every write is ignored and every read
// answers its default, so the one reader (the web view kit's "ExternalWebView") always gets
// false. Stateless, so any thread may call it.
#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Development::MCM {

class Tweaks {
public:
    using TriggerAction = std::function<void(const std::string&)>;

    // Marks a field bound to a tweak; carries nothing.
    struct Bind {
        Bind() = default;
        explicit Bind(std::string_view /*key*/) {}
    };
    // Marks a method bound to a tweak trigger; carries nothing.
    struct BindTrigger {
        BindTrigger() = default;
        explicit BindTrigger(std::string_view /*key*/) {}
    };

    Tweaks() = delete;

    static void AddTweakDescription(std::string_view, std::string_view /*type*/, std::string_view /*description*/) {}
    static void RemoveTweakDescription(std::string_view) {}
    static void CallTweaksHandlers() {}
    static void RegisterTweakTrigger(std::string_view, const TriggerAction&) {}
    static void UnregisterTweakTrigger(std::string_view) {}
    template <class T>
    static void Set(std::string_view, const T&) {}
    static void Trigger(std::string_view, std::string_view /*value*/) {}
    static void Clear() {}
    static void LoadTweaks(std::string_view /*path*/) {}
    static void SaveTweaks(std::string_view /*path*/) {}

    static int NumTweaks() { return 0; }
    static bool HasTweak(std::string_view) { return false; }
    static bool Remove(std::string_view) { return false; }
    static bool TryGetString(std::string_view, std::string& value) {
        value.clear();
        return false;
    }

    template <class T>
    static T Get(std::string_view, T defaultValue) {
        return defaultValue;
    }
    static bool GetBool(std::string_view, bool defaultValue) { return defaultValue; }
    static int GetInt(std::string_view, int defaultValue) { return defaultValue; }
    static long long GetLong(std::string_view, long long defaultValue) { return defaultValue; }
    static float GetFloat(std::string_view, float defaultValue) { return defaultValue; }

    static std::string GetTweaksDescriptionAsJson() { return "{}"; }
    static std::string GetTweaksDescriptionAsHtml() { return ""; }
};

} // namespace Ostrel::Development::MCM

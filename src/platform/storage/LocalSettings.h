#pragma once
// Local key-value settings with explicit save, the game's "player prefs".
// Values are typed: a key holds an int, a float or a string, and reading it as another type gives
// the default. Set and delete change the values in memory; Save writes them all at once.
// Main-thread use; each call is locked, so other threads may read too.
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class LocalSettings {
public:
    virtual ~LocalSettings() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes the current values durable. False (and an error in the log) when they could not be
    // written; the values stay in memory either way.
    virtual bool Save() = 0;

    // The store game code uses; null until the program or a test installs one.
    static LocalSettings* Current();
    // Installs a store (null removes it) and hands back the one it replaces.
    static std::unique_ptr<LocalSettings> SetCurrent(std::unique_ptr<LocalSettings> settings);
};

} // namespace Platform

/*
 * Holds one group's pairs and answers typed reads from them. The constructor turns the pair list
 * into dict; a concrete group's constructor then runs ReadKeys, which sends each row to the
 * AssignValueViaKey overload for its field's type and clears configIsValid when a read fails.
 * ReportIfInvalid only looks at that flag, so it has to come after the reads. A key may be
 * missing, hold a JSON null or hold text, and the overloads differ in how they treat a null.
 */
#include "app/config/ConfigGroupBase.h"

#include "app/config/ConfigErrorDialog.h"
#include "framework/core/AppInfo.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"

using Ostrel::Logging::OstrelLogger;
namespace Parse = ConfigValueParsers;

ConfigGroupBase::ConfigGroupBase(std::string className, const std::optional<ConfigGroup>& configGroup)
    : className_(std::move(className)) {
    // Must come before the dereference below; className_ is already set, so the text can name the
    // concrete group.
    if (!configGroup)
        throw Ostrel::Exceptions::ArgumentException(className_ + ".ConfigGroupBase() configGroup passed in was null");
    // A group sent without its pair list is kept with no pairs: every key then reads as missing.
    if (configGroup->Data) dict = ConvertDataToDict(*configGroup->Data, className_);
    configIsValid = true;
}

ConfigGroupBase::Dict ConfigGroupBase::ConvertDataToDict(const std::vector<KeyValue>& dataList, std::string_view owner) {
    Dict result;
    for (size_t i = 0; i < dataList.size(); ++i) {
        const KeyValue& pair = dataList[i];
        if (!pair.Key) {
            OstrelLogger::Warning("{0}: pair {1} has no key and is ignored", owner, i);
            continue;
        }
        // A refused Add leaves the earlier value in place: pairs a=1 then a=2 read as 1.
        if (!result.Add(*pair.Key, pair.Value))
            OstrelLogger::Warning("{0}: key {1} is repeated; the first pair is kept", owner, *pair.Key);
    }
    return result;
}

const ConfigGroupBase::Value* ConfigGroupBase::Find(const std::string& key) const { return dict.Find(key); }

const ConfigGroupBase::Value& ConfigGroupBase::GetValue(const std::string& key) const {
    if (const Value* value = Find(key)) return *value;
    throw Ostrel::Exceptions::ArgumentException(className_ + ".GetValue() - key does not exist: [" + key + "]");
}

std::string ConfigGroupBase::GetOSPrefix() { return Ostrel::Core::AppInfo::IsAmazonPlatform() ? "AZ_" : "GP_"; }

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, bool& target) const {
    const Value* value = Find(key);
    // A null pointer means the key is absent, an empty optional means a JSON null; both fail here.
    if (!value || !*value) return false;
    // Any text counts as read: "yes" stores false and keeps the group valid.
    target = Parse::Flag(**value);
    return true;
}

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, int32_t& target) const {
    const Value* value = Find(key);
    if (!value) return false;
    // A JSON null is a successful read of 0, so it does not invalidate the group, while text that
    // does not parse does.
    if (!*value) {
        target = 0;
        return true;
    }
    auto number = Parse::Int32(**value);
    if (!number) return false;
    target = *number;
    return true;
}

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, double& target) const {
    const Value* value = Find(key);
    if (!value) return false;
    if (!*value) {
        target = 0.0;
        return true;
    }
    auto number = Parse::Double(**value);
    if (!number) return false;
    target = *number;
    return true;
}

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, std::string& target) const {
    const Value* value = Find(key);
    if (!value || !*value) return false;
    target = **value;
    return true;
}

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, DateTime& target) const {
    const Value* value = Find(key);
    if (!value) return false;
    // Only an absent key fails: a null or an unreadable date stores MinDateTime and still returns
    // true.
    auto parsed = *value ? Parse::UsDateTime(**value) : std::nullopt;
    target = parsed.value_or(Parse::MinDateTime);
    return true;
}

bool ConfigGroupBase::AssignValueViaKey(const std::string& key, std::vector<std::string>& target) const {
    const Value* value = Find(key);
    if (!value || !*value) return false;
    target = Parse::TextList(**value);
    return true;
}

bool ConfigGroupBase::ReportIfInvalid() const {
    if (configIsValid) return true;
    const auto* name = GetGroupName();
    // A group whose GetGroupName is null is reported under its class name.
    ConfigErrorDialog::Open(name ? name->ToString() : className_);
    return false;
}

// Only the key: values may be credentials.
void ConfigGroupBase::NoteUnread(const std::string& key) const {
    OstrelLogger::Warning("{0}: key {1} is missing or does not convert", className_, key);
}

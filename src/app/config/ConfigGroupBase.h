#pragma once
// One server configuration group as a typed object: the group's key-value pairs, typed readers
// that fill public fields, and a validity flag that turns false when a key is missing or does
// not convert. Each concrete group lists its keys once as a table (ConfigKey rows) and reads
// them in row order at construction. Groups are built and read on the main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/config/ConfigValueParsers.h"
#include "framework/core/ConfigGroupNames.h"
#include "framework/core/OrderedMap.h"
#include "server/api/ConfigAPI.h"

// One key of a group: its wire name, whether the store prefix goes before it, and the field it
// fills; the field's type picks the reader.
template <class Group>
struct ConfigKey {
    using Field = std::variant<bool Group::*, int32_t Group::*, double Group::*, std::string Group::*,
                               std::vector<std::string> Group::*, std::string& (*)(Group&)>;
    const char* key;
    bool prefixed;
    Field field;
};

template <class Group>
using ConfigKeyTable = std::vector<ConfigKey<Group>>;

class ConfigGroupBase {
public:
    using ConfigGroup = Ostrel::GameHub::GameService::ConfigAPI::ConfigGroup;
    using KeyValue = Ostrel::GameHub::GameService::ConfigAPI::KeyValue;
    // A value as sent; std::nullopt for a JSON null.
    using Value = std::optional<std::string>;
    using Dict = Ostrel::Core::OrderedMap<std::string, Value>;
    using DateTime = ConfigValueParsers::DateTime;

    virtual ~ConfigGroupBase() = default;

    // The group's entry of ConfigurationGroups; null for the silent base.
    virtual const Ostrel::Core::ConfigGroupNames* GetGroupName() const = 0;
    virtual bool IsConfigValidated() const = 0;

    // The pairs as sent, set at construction.
    Dict dict;
    // False once a key was missing or did not convert.
    bool configIsValid = true;

    // Each pair's key mapped to its value, in list order. A repeated key keeps its first pair; a
    // pair without a key is left out with a warning naming the owner.
    static Dict ConvertDataToDict(const std::vector<KeyValue>& dataList, std::string_view owner = "ConfigGroupBase");
    // Raises ArgumentException "<class>.GetValue() - key does not exist: [<key>]".
    const Value& GetValue(const std::string& key) const;
    // "AZ_" on Amazon devices, "GP_" otherwise.
    static std::string GetOSPrefix();

    // Each returns true when it read the key and wrote the target; on false the target is left
    // as it was.
    bool AssignValueViaKey(const std::string& key, bool& target) const;
    bool AssignValueViaKey(const std::string& key, int32_t& target) const;
    bool AssignValueViaKey(const std::string& key, double& target) const;
    bool AssignValueViaKey(const std::string& key, std::string& target) const;
    bool AssignValueViaKey(const std::string& key, DateTime& target) const;
    bool AssignValueViaKey(const std::string& key, std::vector<std::string>& target) const;

    // The concrete class's name, as the error texts give it.
    const std::string& ClassName() const { return className_; }

protected:
    // Raises ArgumentException "<class>.ConfigGroupBase() configGroup passed in was null" when
    // there is no record.
    ConfigGroupBase(std::string className, const std::optional<ConfigGroup>& configGroup);

    // Reads every row in order (also after a failed one) and ANDs each result into the flag.
    template <class Group>
    void ReadKeys(Group& self, const ConfigKeyTable<Group>& rows);

    // The reporting groups' check: true when valid, else asks for the configuration error
    // dialog naming the group and returns false.
    bool ReportIfInvalid() const;

private:
    const Value* Find(const std::string& key) const;
    void NoteUnread(const std::string& key) const;

    std::string className_;
};

template <class Group>
void ConfigGroupBase::ReadKeys(Group& self, const ConfigKeyTable<Group>& rows) {
    const std::string prefix = GetOSPrefix();
    for (const auto& row : rows) {
        const std::string key = row.prefixed ? prefix + row.key : std::string(row.key);
        const bool read = std::visit(
            [&](auto field) {
                if constexpr (std::is_pointer_v<decltype(field)>)
                    return AssignValueViaKey(key, field(self));
                else
                    return AssignValueViaKey(key, self.*field);
            },
            row.field);
        if (!read) NoteUnread(key);
        configIsValid = configIsValid && read;
    }
}

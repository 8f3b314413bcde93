#pragma once
// The regular store's catalogue entry as reports read it: its name and its offer template's
// name. The purchase manager implements it and registers itself; until then no catalogue
// exists. Main thread only.
#include <optional>
#include <string>

namespace Morrowgate::KestroCasino {

struct RegularStoreEntry {
    std::string StoreName;
    std::string TemplateName;
};

class RegularStoreInfo {
public:
    virtual ~RegularStoreInfo() = default;

    static RegularStoreInfo* Instance() { return Slot(); }
    // Not owned; null unregisters.
    static void Register(RegularStoreInfo* info) { Slot() = info; }

    // The regular store's entry of the loaded catalogue; none before the catalogue arrives.
    virtual std::optional<RegularStoreEntry> RegularStore() const = 0;

    // The registered source's entry, or none.
    static std::optional<RegularStoreEntry> Current() {
        return Instance() ? Instance()->RegularStore() : std::nullopt;
    }

private:
    static RegularStoreInfo*& Slot() {
        static RegularStoreInfo* registered = nullptr;
        return registered;
    }
};

} // namespace Morrowgate::KestroCasino

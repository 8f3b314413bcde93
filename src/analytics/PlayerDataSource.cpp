/*
 * Supplies the fallback source, so Instance() never returns null and Current() can call through it
 * unchecked.
 */
#include "analytics/PlayerDataSource.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

class NoPlayer : public PlayerDataSource {
public:
    std::optional<PlayerData> UserInfo() const override { return std::nullopt; }
    std::string VaultCohort() const override { return {}; }
};

} // namespace

PlayerDataSource* PlayerDataSource::Instance() {
    static NoPlayer none;
    // The slot is read on each call, so unregistering brings the fallback back at once.
    return Slot() ? Slot() : &none;
}

} // namespace Morrowgate::KestroCasino::Analytics

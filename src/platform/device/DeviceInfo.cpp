/*
 * Builds the description of the device from measured and fixed values, then lets JSON settings
 * override single members. Defaults asks the system for memory, kernel and device id; FromJson
 * starts from that and replaces a member only when the new value has the right type. Loading does
 * not change the device in use: the caller passes the result to SetCurrent, and Current falls back
 * to the defaults if nothing was set. That shared value sits behind one mutex.
 */
#include "platform/device/DeviceInfo.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/json/OutsideJson.h"
#include <optional>
#include <sys/utsname.h>
#include <system_error>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/storage/TextFile.h"

namespace Platform {
namespace {

constexpr long kMiB = 1024 * 1024;

int TotalMemoryMb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count does not overflow a 32-bit long: 2097152 pages
    // of 4096 bytes give 8192.
    long long mb = static_cast<long long>(pages) * pageSize / kMiB;
    return mb > INT_MAX ? INT_MAX : static_cast<int>(mb);
}

// Resident memory of this process.
int AppMemoryMb() {
    // The first two numbers in statm are total and resident size, counted in pages; only the
    // second is used, and a failed read gives 0.
    std::ifstream statm("/proc/self/statm");
    long long sizePages = 0, residentPages = 0;
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (!(statm >> sizePages >> residentPages) || pageSize <= 0) return 0;
    long long mb = residentPages * pageSize / kMiB;
    return mb > INT_MAX ? INT_MAX : static_cast<int>(mb);
}

std::string OperatingSystemText() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

// Stable for this machine without handing out the machine id itself.
std::string DeviceIdText() {
    std::string seed;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto text = ReadTextFile(file); text && !text->empty()) {
            seed = *text;
            break;
        }
    }
    // Without a readable machine id the host name is the seed; host starts zeroed and one byte is
    // held back, so the text always ends in a zero.
    if (seed.empty()) {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) seed = host;
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    // Each byte is XORed in before the multiplication, which wraps at 64 bits. The prefix is
    // hashed too, so an empty seed still gives an id, the same one on each such machine.
    for (unsigned char c : "kestro-device-id:" + seed) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits, zero-padded, and the closing zero byte.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

void ReadText(const nlohmann::json& object, const char* member, std::string& out,
              const std::string& source) {
    auto it = object.find(member);
    if (it == object.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Log::Warning("device info: " + source + " member \"" + member +
                     "\" is not text; keeping the default");
}

void ReadCount(const nlohmann::json& object, const char* member, int& out, const std::string& source) {
    auto it = object.find(member);
    if (it == object.end()) return;
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are refused
    // here; 2147483647 passes and 2147483648 does not.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
        out = static_cast<int>(it->get<std::uint64_t>());
    else
        Log::Warning("device info: " + source + " member \"" + member +
                     "\" is not a whole number from 0 to " + std::to_string(INT_MAX) +
                     "; keeping the default");
}

DeviceInfo FromJson(std::string_view text, const std::string& source) {
    DeviceInfo info = DeviceInfo::Defaults();
    auto parsed = Json::TryParse(text);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("device info: " + source + " is not a JSON object; using the defaults");
        return info;
    }
    const nlohmann::json& json = *parsed;
    ReadText(json, "packageName", info.packageName, source);
    ReadText(json, "versionName", info.versionName, source);
    ReadCount(json, "versionCode", info.versionCode, source);
    ReadText(json, "manufacturer", info.manufacturer, source);
    ReadText(json, "deviceId", info.deviceId, source);
    ReadCount(json, "totalMemoryMb", info.totalMemoryMb, source);
    ReadCount(json, "appMemoryMb", info.appMemoryMb, source);
    ReadText(json, "model", info.model, source);
    ReadText(json, "operatingSystem", info.operatingSystem, source);
    ReadText(json, "platform", info.platform, source);
    return info;
}

struct CurrentInfo {
    std::mutex mutex;
    std::optional<DeviceInfo> info;
};

CurrentInfo& TheCurrent() {
    static CurrentInfo current;
    return current;
}

} // namespace

DeviceInfo DeviceInfo::Defaults() {
    DeviceInfo info;
    info.packageName = "com.morrowgate.kestrocasino";
    info.versionName = "1.0.0";
    info.versionCode = 1;
    info.manufacturer = "Generic";
    info.deviceId = DeviceIdText();
    info.totalMemoryMb = TotalMemoryMb();
    info.appMemoryMb = AppMemoryMb();
    info.model = "Headless Linux";
    info.operatingSystem = OperatingSystemText();
    info.platform = "Android";
    return info;
}

DeviceInfo DeviceInfo::FromJsonText(std::string_view text) { return FromJson(text, "settings text"); }

DeviceInfo DeviceInfo::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A failed lookup sets ec instead of throwing and counts as missing, so the defaults come back
    // without a log line.
    if (!std::filesystem::exists(file, ec)) return Defaults();
    auto text = ReadTextFile(file);
    if (!text) {
        Log::Error("device info: cannot read " + file.string() + "; using the defaults");
        return Defaults();
    }
    return FromJson(*text, file.string());
}

DeviceInfo DeviceInfo::Current() {
    auto& c = TheCurrent();
    std::lock_guard lock(c.mutex);
    // Measured once, at the first call without a value set; the memory figures then stay as they
    // were until SetCurrent.
    if (!c.info) c.info = Defaults();
    return *c.info;
}

void DeviceInfo::SetCurrent(DeviceInfo info) {
    auto& c = TheCurrent();
    std::lock_guard lock(c.mutex);
    c.info = std::move(info);
}

} // namespace Platform

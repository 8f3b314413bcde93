/*
 * Owns the analytics back end and stands between callers and it. Init chooses and starts the back
 * end once; the pause and logging methods then forward to it, and do no sending of their own while
 * it is null. An event's extension map is flattened on the way: CreateExtString walks the pairs,
 * ValueText gives each value its text and Escape makes keys and values fit for the joined string.
 */
#include "analytics/QuillmereAnalyticsPlugin.h"

#include <cstring>

#include "analytics/AndroidQuillmereAnalytics.h"
#include "analytics/NullQuillmereAnalytics.h"
#include "framework/text/CompositeFormat.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"

namespace Ostrel::Plugins {
namespace {

// Includes the separators "&" and "=" as well as "%" and "+", so escaped text cannot be mistaken
// for the string's own structure or for an encoded space.
constexpr const char* kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool RunsOnAndroid() { return Platform::DeviceInfo::Current().platform == "Android"; }

} // namespace

void QuillmereAnalyticsPlugin::Init() {
    // A repeated call keeps the running back end and ignores settings changed since.
    if (quillmereAnalytics) return;
    // Built before a back end is made: an absent required id throws here, quillmereAnalytics stays
    // null and later calls take the not-initialised path.
    QuillmereAppInfo appInfo(gameId, appId, token, userId);
    std::unique_ptr<QuillmereAnalytics> backend;
    if (RunsOnAndroid())
        backend = std::make_unique<AndroidQuillmereAnalytics>();
    else
        backend = std::make_unique<NullQuillmereAnalytics>();
    quillmereAnalytics = std::move(backend);
    quillmereAnalytics->Initialize(appInfo, QuillmereAnalyticsDebugSettings{debugMode});
}

void QuillmereAnalyticsPlugin::OnPauseChanged(bool paused) {
    if (!quillmereAnalytics) return;
    if (paused)
        quillmereAnalytics->OnPause();
    else
        quillmereAnalytics->OnResume();
}

void QuillmereAnalyticsPlugin::LogEvent(const OptionalText& name, const OptionalText& se1, const OptionalText& se2,
                                        const OptionalText& se3, const ExtMap* ext) {
    // Tested before the name, so without a back end even an absent name gives only the error line
    // and no exception.
    if (!quillmereAnalytics) {
        Platform::Log::Error("Can't log event: QuillmereAnalytics is not initialized");
        return;
    }
    // The extension string is built before the back end checks the name, so that work is done even
    // for a call that then throws.
    quillmereAnalytics->LogEvent(name, se1, se2, se3, CreateExtString(ext));
}

void QuillmereAnalyticsPlugin::LogAndroidGoogleInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                                             const OptionalText& price, std::int64_t purchaseTime,
                                                             const OptionalText& orderId,
                                                             const OptionalText& priceCurrencyCode) {
    if (!quillmereAnalytics) {
        Platform::Log::Error("Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized");
        return;
    }
    quillmereAnalytics->LogAndroidGoogleInAppPurchase(productType, sku, price, purchaseTime, orderId,
                                                      priceCurrencyCode);
}

void QuillmereAnalyticsPlugin::LogAndroidAmazonInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                                             const OptionalText& price,
                                                             std::chrono::system_clock::time_point purchaseDate,
                                                             const OptionalText& receiptId,
                                                             const OptionalText& marketplace) {
    if (!quillmereAnalytics) {
        Platform::Log::Error("Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized");
        return;
    }
    quillmereAnalytics->LogAndroidAmazonInAppPurchase(productType, sku, price, purchaseDate, receiptId, marketplace);
}

void QuillmereAnalyticsPlugin::LogIOSPaymentTransaction(const OptionalText&, const OptionalText&, int,
                                                        std::chrono::system_clock::time_point) {
    Platform::Log::Error("Can't log payment transaction: iOS player only");
}

std::optional<std::string> QuillmereAnalyticsPlugin::CreateExtString(const ExtMap* ext) {
    if (!ext || ext->Empty()) return std::nullopt;
    std::string out;
    bool first = true;
    // For example, "a b" holding true followed by "n" holding null gives "a+b=True&n=null".
    for (const auto& [key, value] : *ext) {
        if (!first) out += '&';
        first = false;
        out += Escape(key);
        out += '=';
        // The text "null" comes out the same as an absent value, so a reader of the string cannot
        // tell the two apart.
        out += value.is_null() ? std::string("null") : Escape(ValueText(value));
    }
    return out;
}

std::string QuillmereAnalyticsPlugin::Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that a byte above 127 stays positive; as a negative number it would
    // index outside kHex below.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 32 || c > 126 || std::strchr(kReserved, c) != nullptr) {
            // Works byte by byte, so a multi-byte character becomes several groups: "&" (0x26)
            // gives "%26", and the UTF-8 pair 0xC3 0xA9 gives "%c3%a9".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string QuillmereAnalyticsPlugin::ValueText(const Platform::Sdk::SdkValue& value) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    // Must come before the signed test, which also accepts unsigned values; a number above the
    // signed 64-bit maximum would otherwise be read through the wrong type.
    if (value.is_number_unsigned()) return Text::ToText(value.get<std::uint64_t>());
    if (value.is_number_integer()) return Text::ToText(value.get<std::int64_t>());
    if (value.is_number_float()) return Text::ToText(value.get<double>());
    if (value.is_null()) return "null";
    // Arrays and objects end up here and are written as their serialised text, which Escape then
    // encodes when called from CreateExtString.
    return value.dump();
}

} // namespace Ostrel::Plugins

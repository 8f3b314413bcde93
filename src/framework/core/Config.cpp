/*
 * Turns the JSON text of the OstrelConfig asset into a Config value and picks the platform block
 * for the running device. FromJsonText parses the text, checks that the root is an object, then
 * fills the fields through a Reader, which finds a member by name, checks its kind and writes it
 * out. Each platform block is read by a further Reader over the inner object, whose prefix carries
 * the path so far. The first bad member ends the reading with an exception, so a caller gets a
 * complete Config or none.
 */
#include "framework/core/Config.h"

#include <nlohmann/json.hpp>

#include "framework/core/AppInfo.h"
#include "platform/json/OutsideJson.h"
#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Core {
namespace {

using Json = nlohmann::json;
using Ostrel::Exceptions::InvalidDataException;

// Never returns, so a reader that gets past its check can convert the value without an else
// branch.
[[noreturn]] void Fail(const std::string& path, const char* expected) {
    throw InvalidDataException("OstrelConfig member \"" + path + "\" must be " + expected);
}

// Each reader leaves the field as it is when the member is absent.
class Reader {
public:
    Reader(const Json& object, std::string prefix) : object_(object), prefix_(std::move(prefix)) {}

    void Text(const char* name, std::string& out) const {
        if (const Json* v = Find(name)) {
            if (!v->is_string()) Fail(prefix_ + name, "a text");
            out = v->get<std::string>();
        }
    }
    void Flag(const char* name, bool& out) const {
        if (const Json* v = Find(name)) {
            if (!v->is_boolean()) Fail(prefix_ + name, "true or false");
            out = v->get<bool>();
        }
    }
    void Integer(const char* name, std::int64_t& out) const {
        if (const Json* v = Find(name)) {
            // The JSON library stores a parsed non-negative integer as unsigned, and one above
            // INT64_MAX would turn negative in the conversion. So 9223372036854775807 passes and
            // 9223372036854775808 is refused. 1.0 is refused too, since the library holds it as a
            // floating-point number.
            if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX))
                out = v->get<std::int64_t>();
            else
                Fail(prefix_ + name, "a whole number in 64 bits");
        }
    }
    void LogLevel(const char* name, AdjustLogLevel& out) const {
        if (const Json* v = Find(name)) {
            // A value that is not a text becomes nullopt, just as an unknown name does, so both
            // end in the same message. Names match by exact case: "Info" is accepted, "info" is
            // not.
            auto level = v->is_string() ? ParseAdjustLogLevel(v->get_ref<const std::string&>()) : std::nullopt;
            if (!level) Fail(prefix_ + name, "one of Verbose, Debug, Info, Warn, Error, Assert, Suppress");
            out = *level;
        }
    }
    void Block(const char* name, PlatformConfig& out) const {
        if (const Json* v = Find(name)) {
            if (!v->is_object()) Fail(prefix_ + name, "an object");
            // The prefix grows by the block's name and a dot, so a bad info1 inside iOS is
            // reported as "iOS.info1".
            ReadPlatform(Reader(*v, prefix_ + name + "."), out);
        }
    }

private:
    static void ReadPlatform(const Reader& r, PlatformConfig& p) {
        r.Text("AdjustAppToken", p.AdjustAppToken);
        r.Flag("AdjustEnableEventBuffering", p.AdjustEnableEventBuffering);
        r.Flag("AdjustIsSandbox", p.AdjustIsSandbox);
        r.LogLevel("AdjustLogLevel", p.AdjustLogLevel);
        r.Text("AdjustRevenueTrackingEvent", p.AdjustRevenueTrackingEvent);
        r.Integer("secretId", p.secretId);
        r.Integer("info1", p.info1);
        r.Integer("info2", p.info2);
        r.Integer("info3", p.info3);
        r.Integer("info4", p.info4);
        r.Text("QMAGameId", p.QMAGameId);
        r.Text("QMAAppId", p.QMAAppId);
        r.Text("QMAToken", p.QMAToken);
        r.Text("QMAUserId", p.QMAUserId);
        r.Text("IronSourceID", p.IronSourceID);
        r.Text("EngineAnalyticsProjectID", p.EngineAnalyticsProjectID);
    }

    const Json* Find(const char* name) const {
        // A member present with the value null is still found, so it fails the kind check instead
        // of counting as absent.
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    // Held by reference: the JSON value must outlive the Reader.
    const Json& object_;
    std::string prefix_;
};

} // namespace

// The reference points into this Config and is good only while it lives.
const PlatformConfig& Config::Platform() const { return AppInfo::IsAmazonPlatform() ? Amazon : Android; }

Config Config::FromJsonText(std::string_view text) {
    // The fault never quotes the text, which may hold a key.
    std::string fault;
    auto parsed = Platform::Json::TryParse<Json>(text, &fault);
    if (!parsed) throw InvalidDataException("OstrelConfig is not valid JSON (" + fault + ")");
    // This local owns the tree that the Readers below refer to, so it must stay in scope until the
    // last read.
    Json root = std::move(*parsed);
    if (!root.is_object()) throw InvalidDataException("OstrelConfig must be a JSON object");

    Config c;
    Reader r(root, "");
    r.Text("TermsOfUseURL", c.TermsOfUseURL);
    r.Text("SupportPageURL", c.SupportPageURL);
    r.Text("TwitterURL", c.TwitterURL);
    r.Text("FacebookURL", c.FacebookURL);
    r.Text("InstagramURL", c.InstagramURL);
    r.Text("FacebookAppID", c.FacebookAppID);
    r.Text("LP_AppID", c.LP_AppID);
    r.Text("LP_Production_Key", c.LP_Production_Key);
    r.Text("LP_Development_Key", c.LP_Development_Key);
    r.Flag("IsProductionEnvironment", c.IsProductionEnvironment);
    r.Text("Configuration", c.Configuration);
    r.Block("iOS", c.iOS);
    r.Block("Android", c.Android);
    r.Block("Amazon", c.Amazon);
    r.Block("WebGL", c.WebGL);
    r.Block("WindowsStore", c.WindowsStore);
    r.Text("GameHubServer", c.GameHubServer);
    r.Text("MachineIconServer", c.MachineIconServer);
    r.Text("AssetBundlesServer", c.AssetBundlesServer);
    return c;
}

} // namespace Ostrel::Core

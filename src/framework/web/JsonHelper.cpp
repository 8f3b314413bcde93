#include "framework/web/JsonHelper.h"

#include <utility>

#include "platform/json/OutsideJson.h"
#include <vector>

namespace Ostrel::Web {
namespace {

using Json = nlohmann::ordered_json;

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string MemberName(std::string_view key) {
    auto lastDot = key.rfind('.');
    if (lastDot == std::string_view::npos) return std::string(key);
    std::string name(key.substr(lastDot + 1));
    // The digits of the first segment with a dot on both sides that is all digits.
    for (auto dot = key.find('.'); dot < lastDot;) {
        auto next = key.find('.', dot + 1);
        std::string_view segment = key.substr(dot + 1, next - dot - 1);
        if (AllDigits(segment)) return name.append(segment);
        dot = next;
    }
    return name;
}

std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// A quoted JSON string; bytes that are not valid UTF-8 become U+FFFD instead of failing.
std::string Quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json::parse_error Refusal(const std::string& why) {
    return Json::parse_error::create(101, 0, "not valid JSON: " + why, static_cast<const Json*>(nullptr));
}

} // namespace

std::string JsonHelper::Join(std::string_view prefix, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    std::string out;
    out.reserve(prefix.size() + 1 + name.size());
    out.append(prefix).append(1, '.').append(name);
    return out;
}

namespace {

// Flattens while the reader goes through the text, so no document is built: a document of
// ordered members finds each new member by a scan of the ones before it, which makes a wide
// object quadratic. One path buffer grows and shrinks with the nesting, and the reader keeps
// its own stack, so neither width nor depth costs more than the text's length.
class Flattener final : public nlohmann::json_sax<Json> {
public:
    explicit Flattener(JsonHelper::FlatMap& map) : map_(map) {}

    bool null() override { return Leaf(Json(nullptr)); }
    bool boolean(bool value) override { return Leaf(Json(value)); }
    bool number_integer(number_integer_t value) override { return Leaf(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Leaf(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Leaf(Json(value)); }
    bool string(string_t& value) override { return Leaf(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Leaf(Json(std::move(value))); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    // Every refusal as the reader's parse error, so callers catch one kind; the text never
    // quotes the input.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw Refusal(Platform::Json::DescribeFault(error));
    }

private:
    struct Level {
        bool array;
        std::size_t index;
        std::size_t pathLength;
    };

    // The path of the value that comes next: its parent's path joined with its name or index.
    void Enter() {
        if (levels_.empty()) {
            path_.clear();
            return;
        }
        Level& parent = levels_.back();
        path_.resize(parent.pathLength);
        if (!path_.empty()) path_.push_back('.');
        if (parent.array)
            path_ += std::to_string(parent.index++);
        else
            path_ += key_;
    }
    bool Leaf(Json value) {
        Enter();
        map_.Set(path_, std::move(value));
        return true;
    }
    bool Open(bool array) {
        Enter();
        levels_.push_back({array, 0, path_.size()});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }

    JsonHelper::FlatMap& map_;
    std::string path_;
    std::string key_;
    std::vector<Level> levels_;
};

} // namespace

JsonHelper::FlatMap JsonHelper::DeserializeAndFlatten(std::string_view json) {
    if (auto why = Platform::Json::ScreenText(json)) throw Refusal(*why);
    FlatMap map;
    Flattener flattener(map);
    Json::sax_parse(json, &flattener);
    return map;
}

std::string JsonHelper::FormatJson(const FlatMap& map) {
    std::string out = "{";
    for (const auto& [key, value] : map) {
        if (out.size() > 1) out.push_back(',');
        out += Quoted(MemberName(key));
        out.push_back(':');
        out += Quoted(TextOf(value));
    }
    out.push_back('}');
    return out;
}

} // namespace Ostrel::Web

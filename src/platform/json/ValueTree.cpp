#include "platform/json/ValueTree.h"

#include <simdjson.h>

#include "platform/json/OutsideJson.h"

#include <limits>

namespace Platform::Json {
namespace {

// "-0" is a signed integer in the nlohmann document but cannot be told from "0" in the fast
// parser's tree, so a text that may hold one is left to the reference reader. A number starts
// the text or follows white space, ':', ',' or '['; the same bytes inside a text value only
// cost the fast road ("a -0 b"), while "cat-0" or a date does not match.
bool MayHoldNegativeZero(std::string_view text) {
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        if (at > 0) {
            const char before = text[at - 1];
            if (before != ':' && before != ',' && before != '[' && before != ' ' && before != '\t' &&
                before != '\n' && before != '\r')
                continue;
        }
        if (at + 2 == text.size()) return true;
        const char next = text[at + 2];
        if ((next < '0' || next > '9') && next != '.' && next != 'e' && next != 'E') return true;
    }
    return false;
}

} // namespace

class ValueTreeBuilder {
public:
    explicit ValueTreeBuilder(ValueTree& tree) : tree_(tree) {}

    bool Add(simdjson::dom::element value) {
        using Type = simdjson::dom::element_type;
        using Kind = ValueTree::Kind;
        const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
        tree_.nodes_.emplace_back();
        switch (value.type()) {
        case Type::NULL_VALUE: return true;
        case Type::BOOL: {
            bool flag = false;
            if (value.get_bool().get(flag)) return false;
            tree_.nodes_[index].kind = flag ? Kind::True : Kind::False;
            return true;
        }
        case Type::INT64: {
            std::int64_t number = 0;
            if (value.get_int64().get(number)) return false;
            auto& node = tree_.nodes_[index];
            if (number < 0) {
                node.kind = Kind::Signed;
                node.integer = number;
            } else {
                node.kind = Kind::Unsigned;
                node.natural = static_cast<std::uint64_t>(number);
            }
            return true;
        }
        case Type::UINT64: {
            std::uint64_t number = 0;
            if (value.get_uint64().get(number)) return false;
            tree_.nodes_[index].kind = Kind::Unsigned;
            tree_.nodes_[index].natural = number;
            return true;
        }
        case Type::DOUBLE: {
            double number = 0;
            if (value.get_double().get(number)) return false;
            tree_.nodes_[index].kind = Kind::Float;
            tree_.nodes_[index].real = number;
            return true;
        }
        case Type::STRING: {
            std::string_view text;
            if (value.get_string().get(text)) return false;
            SetText(index, text);
            return true;
        }
        case Type::ARRAY: {
            simdjson::dom::array items;
            if (value.get_array().get(items)) return false;
            std::uint32_t count = 0;
            for (simdjson::dom::element item : items) {
                if (!Add(item)) return false;
                ++count;
            }
            Close(index, Kind::List, count);
            return true;
        }
        case Type::OBJECT: {
            simdjson::dom::object members;
            if (value.get_object().get(members)) return false;
            std::uint32_t count = 0;
            for (simdjson::dom::key_value_pair member : members) {
                const auto key = static_cast<std::uint32_t>(tree_.nodes_.size());
                tree_.nodes_.emplace_back();
                SetText(key, member.key);
                if (!Add(member.value)) return false;
                ++count;
            }
            Close(index, Kind::Object, count);
            return true;
        }
        }
        return false;
    }

private:
    void SetText(std::uint32_t index, std::string_view text) {
        auto& node = tree_.nodes_[index];
        node.kind = ValueTree::Kind::Text;
        node.offset = static_cast<std::uint32_t>(tree_.arena_.size());
        node.count = static_cast<std::uint32_t>(text.size());
        tree_.arena_.append(text);
    }

    void Close(std::uint32_t index, ValueTree::Kind kind, std::uint32_t count) {
        auto& node = tree_.nodes_[index];
        node.kind = kind;
        node.count = count;
        node.end = static_cast<std::uint32_t>(tree_.nodes_.size());
    }

    ValueTree& tree_;
};

std::optional<ValueTree> ValueTree::Build(std::string_view text) {
    // Offsets and counts are 32 bits; the text bounds both.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2) return std::nullopt;
    if (MayHoldNegativeZero(text)) return std::nullopt;
    // A parser per call: its buffers take about 14 bytes per byte of text, which a pool thread
    // would keep for good after one large reply.
    simdjson::dom::parser parser;
    // The parser counts the top level as one more level than NestingDepth does.
    if (parser.allocate(text.size(), static_cast<std::size_t>(kMaxDepth) + 1)) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) return std::nullopt;
    ValueTree tree;
    tree.arena_.reserve(text.size());
    // A value takes at least two bytes of text ("1,"); most take more.
    tree.nodes_.reserve(text.size() / 6 + 1);
    if (!ValueTreeBuilder(tree).Add(root)) return std::nullopt;
    return tree;
}

} // namespace Platform::Json

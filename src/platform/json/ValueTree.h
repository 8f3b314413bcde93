#pragma once
// A compact read-only JSON tree of text from outside, which the record reader walks.
// It is filled in one walk of a fast validating parser's tree, and it stores its values the
// way the nlohmann document would: non-negative integers as unsigned, negative ones as signed,
// the rest as doubles, and an object's members in text order with every duplicate kept (the
// reader picks the one the nlohmann document would keep). The parser stays inside
// ValueTree.cpp, as its header is very large. Pure values; any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Json {

class ValueTree {
public:
    enum class Kind : std::uint8_t { Null, False, True, Signed, Unsigned, Float, Text, List, Object };

    // Values in document order; a list's items follow it, an object's members follow it as a
    // key (a text) then its value.
    struct Node {
        Kind kind = Kind::Null;
        std::uint32_t count = 0; // items of a list, members of an object, bytes of a text
        union {
            std::int64_t integer;
            std::uint64_t natural;
            double real;
            std::uint32_t end;    // a list or object: the index one past its last value
            std::uint32_t offset; // a text: where it starts in the arena
        };
        Node() : integer(0) {}
    };

    // The tree of a JSON text, or none when the fast parser refuses it or when it could not be
    // stored exactly as the nlohmann document would hold it; the caller then reads the text the
    // reference way, which gives that reader's result or error. Every text that the limits for
    // outside JSON refuse (OutsideJson.h) is refused here too, without a pass of its own: a NUL
    // byte is not JSON to the parser, and its depth limit is the same.
    static std::optional<ValueTree> Build(std::string_view text);

    const Node& At(std::uint32_t index) const { return nodes_[index]; }
    std::string_view TextAt(std::uint32_t index) const {
        const Node& node = nodes_[index];
        return {arena_.data() + node.offset, node.count};
    }
    // The index of the value after this one and everything inside it.
    std::uint32_t After(std::uint32_t index) const {
        const Node& node = nodes_[index];
        return node.kind == Kind::List || node.kind == Kind::Object ? node.end : index + 1;
    }
    std::size_t Size() const { return nodes_.size(); }

private:
    friend class ValueTreeBuilder;
    std::vector<Node> nodes_;
    std::string arena_;
};

// A value of a tree; cheap to copy.
struct TreeValue {
    const ValueTree* tree = nullptr;
    std::uint32_t index = 0;

    const ValueTree::Node& Node() const { return tree->At(index); }
    ValueTree::Kind Kind() const { return Node().kind; }
};

} // namespace Platform::Json

/*
 * Turns a record type and a hand-written table of its members into a case that one parameterised
 * test can run. RecordCase::Of hides the type behind two functions, one listing the declared
 * members and one writing a filled record, and CheckRecord compares both with the table.
 */
#pragma once
// Checks a record's wire names against the record tables: the names it declares, the camel-case
// rule for every member without a fixed name, and the members a fully filled record writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "framework/json/JsonText.h"

namespace TestSupport {

struct MemberWire {
    std::string member;
    std::string wire;
    bool fixed = false;
    // Compares the fixed flag too, so a row must say whether its wire name is declared or derived.
    bool operator==(const MemberWire&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const MemberWire& m) {
    return os << m.member << " -> " << m.wire << (m.fixed ? " (fixed)" : "");
}

inline MemberWire Fixed(std::string member, std::string wire) { return {std::move(member), std::move(wire), true}; }

// Gives every absent member a value, so that writing leaves nothing out.
template <class T>
void Fill(T& value) {
    namespace D = Ostrel::Json::Detail;
    if constexpr (D::IsOptional<T>::value) {
        if (!value) value.emplace(typename T::value_type{});
        // Recurses into the new value, so optionals inside a nested record are filled as well.
        // Types that are neither optional nor record, lists among them, stay as they are.
        Fill(*value);
    } else if constexpr (Ostrel::Json::JsonRecord<T>) {
        std::apply([&](const auto&... m) { (Fill(value.*(m.pointer)), ...); }, T::Members());
    }
}

struct RecordCase {
    std::string name;
    std::vector<MemberWire> table;
    std::function<std::vector<MemberWire>()> declared;
    std::function<std::vector<std::string>()> written;

    // A caller can pass make for a record that should not start from R{}.
    template <class R>
    static RecordCase Of(std::string name, std::vector<MemberWire> table, std::function<R()> make = [] { return R{}; }) {
        RecordCase c{std::move(name), std::move(table), {}, {}};
        c.declared = [] {
            std::vector<MemberWire> out;
            std::apply([&](const auto&... m) { (out.push_back({std::string(m.name), m.WireName(), !m.fixedWireName.empty()}), ...); },
                       R::Members());
            return out;
        };
        c.written = [make] {
            R record = make();
            Fill(record);
            // ordered_json keeps the keys in written order; plain json would sort them and hide a
            // wrong order.
            auto doc = nlohmann::ordered_json::parse(Ostrel::Json::Write(record));
            std::vector<std::string> keys;
            for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
            return keys;
        };
        return c;
    }
};

inline void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

inline void CheckRecord(const RecordCase& c) {
    for (const auto& m : c.table) {
        // Fixed names are exempt, since "_id" for Id does not follow the camel-case rule.
        if (!m.fixed) {
            EXPECT_EQ(Ostrel::Json::ToCamelCase(m.member), m.wire) << "table row " << m;
        }
    }
    EXPECT_EQ(c.declared(), c.table);
    std::vector<std::string> wires;
    for (const auto& m : c.table) wires.push_back(m.wire);
    EXPECT_EQ(c.written(), wires) << "a filled record writes every member, in order";
}

} // namespace TestSupport

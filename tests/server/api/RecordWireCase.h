#pragma once
// Table rows for record tests: a reply is read into its record and written again, so the
// written text shows which members were read under which wire names and what a missing member
// became.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "framework/json/JsonText.h"

namespace TestSupport {

struct RecordWireCase {
    const char* name;
    std::function<std::string(std::string_view)> readAndWrite;
    std::string reply;
    std::string written;
};

template <class T>
std::function<std::string(std::string_view)> As() {
    return [](std::string_view text) { return Ostrel::Json::Write(Ostrel::Json::Read<T>(text)); };
}

inline void CheckRecordWireCases(const std::vector<RecordWireCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(c.readAndWrite(c.reply), c.written);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
    }
}

} // namespace TestSupport

/*
 * Checks that a report, put together from registered sections, is written as valid JSON even from
 * bytes that are not UTF-8, and that a failed write returns an error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Report.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// The store may hold any bytes; the report still comes out, with them replaced.
TEST(ReportTest, StringsThatAreNotUtf8AreWrittenReplaced) {
    testing_support::TempFolder temp;
    Report::AddSection("odd", [] {
        // The literal is split because c is a hex digit and would join the escape before it.
        return nlohmann::json{{"text", std::string("ab\xff\xfe"
                                                   "c")},
                              {std::string("key\xc3"), 1}};
    });
    const auto file = temp / "report.json";
    Result<> written = Report::Write(file.string());
    ASSERT_TRUE(written) << written.error();
    // Sections are registered globally and would otherwise appear in later reports.
    Report::RemoveSection("odd");

    auto j = nlohmann::json::parse(testing_support::ReadFile(file));
    EXPECT_EQ(j["odd"]["text"],
              "ab\xef\xbf\xbd\xef\xbf\xbd"
              "c");
    EXPECT_EQ(j["odd"]["key\xef\xbf\xbd"], 1);
}

TEST(ReportTest, AReportThatCannotBeWrittenFails) {
    testing_support::TempFolder temp;
    // The path names a folder, which cannot be written as a file.
    Result<> written = Report::Write(temp.path().string());
    EXPECT_FALSE(written);
    EXPECT_NE(written.error().find("cannot write report"), std::string::npos) << written.error();
}

}  // namespace

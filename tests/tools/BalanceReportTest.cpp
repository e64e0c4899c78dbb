// The balance report must stay runnable: it is how the tables' pacing is checked.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BalanceReportTest, PrintsEveryMilestoneOfTheFirstFactory) {
    const auto r = testing_support::RunProcess(FF_BALANCE_EXE, {"--hours", "1.5"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* row : {"| floor 2 |", "| floor 5 |", "| platform room 2 |", "| floor 10 (factory 1 complete) |",
                            "| factory 2 bought |"})
        EXPECT_NE(r.output.find(row), std::string::npos) << row << "\n" << r.output;
}

TEST(BalanceReportTest, RefusesBadArguments) {
    EXPECT_EQ(testing_support::RunProcess(FF_BALANCE_EXE, {"--hours", "soon"}).exitCode, 2);
}

} // namespace

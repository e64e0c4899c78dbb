// The main of every test executable. After each test the game goes back to a fresh process's state
// (game/GameReset.h), so the tests of one executable pass together, in any order, as they do one
// per process under CTest.

#include "game/GameReset.h"

#include <gtest/gtest.h>

namespace {

class FreshGameForEveryTest : public ::testing::EmptyTestEventListener {
    // Runs after the fixture is gone, with it the test's engine and scene.
    void OnTestEnd(const ::testing::TestInfo&) override { ResetGame(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameForEveryTest);
    return RUN_ALL_TESTS();
}

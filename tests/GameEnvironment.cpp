#include <gtest/gtest.h>
#include "common/GameSetup.h"

// Every game test program starts as the game does: its layers named and its scene folders set.
namespace {
class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GameSetup::Apply(); }
};
[[maybe_unused]] ::testing::Environment* const g_gameEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);
} // namespace

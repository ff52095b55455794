#include <gtest/gtest.h>
#include "common/GameSetup.h"
#include "level/GameContext.h"

// Every game test program starts as the game does: its layers named, its scene folders set, and the
// game's state reset with the engine's.
namespace {
class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        GameSetup::Apply();
        GameContext::Install();
    }
};
[[maybe_unused]] ::testing::Environment* const g_gameEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);
} // namespace

// Without a GL context (or one without compute) the GPU liquid says so once and stays off; the frame
// loop goes on around it.

#include <gtest/gtest.h>
#include "../platform/EngineTest.h"
#include "fluid/FluidGPU.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"

class FluidGPUWithoutCompute : public EngineTest {};

TEST_F(FluidGPUWithoutCompute, SaysSoOnceAndStaysOff) {
    std::vector<std::string> lines;
    Log::SetListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
    auto* f = GameObject::Create("Liquid")->AddComponent<FluidGPU>();
    f->simulationPars.capacity = 8;
    f->AddParticle({0, 0}, {0, 0}, 0);
    Frames(3);
    Log::SetListener(nullptr);
    EXPECT_FALSE(f->running());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no ES 3.1 compute"), std::string::npos) << lines[0];
    EXPECT_EQ(f->particlesCount, 1) << "particles are still kept";
}

#pragma once
// Every engine test starts from an empty world and leaves one behind.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Shutdown(); }
  void TearDown() override {
    Engine::Shutdown();
    Log::StopCapture();
  }
};

}  // namespace rr::test

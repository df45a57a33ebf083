/*
 * Creates one named object without a fixture, so it shuts the engine down itself.
 */
#include <gtest/gtest.h>
#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"
TEST(Smoke, Creates) { auto& o = rr::GameObject::Create("a"); EXPECT_EQ(o.name(), "a"); rr::Engine::Shutdown(); }

/*
 * Checks AudioListener::hearing() while listeners are added, switched off and destroyed: sound is
 * lost only when listeners exist and none of them is enabled.
 */
#include "platform/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "tests/support/Harness.h"

namespace {

TEST(AudioListener, SoundIsHeardUnlessEveryListenerIsOff) {
    testing_support::Harness h;
    EXPECT_TRUE(platform::AudioListener::hearing()) << "no listener at all";
    platform::SceneObject* ear = h.scene().CreateObject("UICamera");
    auto* listener = ear->AddComponent<platform::AudioListener>();
    EXPECT_TRUE(platform::AudioListener::hearing());
    listener->SetEnabled(false);
    EXPECT_FALSE(platform::AudioListener::hearing());
    platform::SceneObject* second = h.scene().CreateObject("Other");
    second->AddComponent<platform::AudioListener>();
    EXPECT_TRUE(platform::AudioListener::hearing());
    platform::DestroyImmediate(second);
    EXPECT_FALSE(platform::AudioListener::hearing());
    // Removing the last listener, though it was off, brings sound back, since no listener at all
    // counts as hearing.
    platform::DestroyImmediate(ear);
    EXPECT_TRUE(platform::AudioListener::hearing());
}

}  // namespace

/*
 * Checks the frame pacing settings and the frame rate checker that switches them. The settings are
 * static, so a value set in one test would reach the next. The first test therefore puts the
 * defaults back by hand, and the second shows that a harness does so when it goes out of scope.
 */
#include "framework/util/HCFrameChecker.h"

#include <gtest/gtest.h>

#include "framework/log/HCCommandSystem.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameRate.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::FrameRate;

namespace {

TEST(FrameRateSettings, PaceOnlyWithoutVSync) {
    EXPECT_EQ(FrameRate::MinFrameSeconds(), 0.0) << "v-sync on by default";
    FrameRate::SetVSyncCount(0);
    EXPECT_EQ(FrameRate::MinFrameSeconds(), 0.0) << "no target: as fast as the loop goes";
    FrameRate::SetTargetFrameRate(120);
    EXPECT_DOUBLE_EQ(FrameRate::MinFrameSeconds(), 1.0 / 120);
    // No harness runs in this test, so v-sync 1 and target -1 are restored explicitly.
    FrameRate::SetVSyncCount(1);
    FrameRate::SetTargetFrameRate(-1);
    EXPECT_EQ(FrameRate::MinFrameSeconds(), 0.0);
}

TEST(FrameRateSettings, WhatARunAskedForEndsWithIt) {
    {
        testing_support::Harness h;
        FrameRate::SetVSyncCount(0);
        FrameRate::SetTargetFrameRate(30);
        h.Step();
    }
    EXPECT_EQ(FrameRate::vSyncCount(), 1);
    EXPECT_EQ(FrameRate::targetFrameRate(), -1);
}

TEST(HCFrameChecker, TheConsoleCommandShowsTheRateAndTheButtonFlipsVSync) {
    testing_support::Harness h;
    auto* checker = h.scene().CreateObject("FrameChecker")->AddComponent<HCFrameChecker>();
    h.Step();
    EXPECT_FALSE(checker->fpsOpengui);
    ASSERT_TRUE(HCCommandSystem::Instance()->ExecuteCommand("fpsopen"));
    EXPECT_TRUE(checker->fpsOpengui);
    // At 1/60 s a frame this is about 66 frames, a little over a full second.
    h.StepSeconds(1.1);
    EXPECT_NEAR(checker->FPS, 60, 0.5) << "frames of 1/60 s";

    // Both settings move together: v-sync off comes with a target of 120, v-sync on with -1.
    checker->ToggleVSync();
    EXPECT_EQ(FrameRate::vSyncCount(), 0);
    EXPECT_EQ(FrameRate::targetFrameRate(), 120);
    checker->ToggleVSync();
    EXPECT_EQ(FrameRate::vSyncCount(), 1);
    EXPECT_EQ(FrameRate::targetFrameRate(), -1);
}

}  // namespace

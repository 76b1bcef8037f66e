/*
 * Loads a scene through Brimwell::SceneManager and watches the progress bar frame by frame. The
 * test registers a "loading" scene with an empty bar and a target scene, hands the bar to the
 * manager once the loading scene is up, and records the fill until the target appears.
 */
#include "brimwell/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/SceneLoader.h"
#include "tests/support/Harness.h"

namespace {

// The bar climbs to full while the scene is held back, the scene is let in once it is full, and
// the "loading" scene stays under it.
TEST(BrimwellSceneManager, LoadsBehindTheLoadingSceneAndFillsTheBar) {
    testing_support::Harness h;
    platform::SceneLoader::Register("loading", [](platform::Scene& s) {
        auto* bar = s.CreateObject("Bar")->AddComponent<platform::Image>();
        bar->fillAmount = 0;
    });
    platform::SceneLoader::Register("Stage", [](platform::Scene& s) { s.CreateObject("Stage"); });
    Brimwell::SceneManager& scenes = *Brimwell::SceneManager::Instance();
    scenes.LoadScene("Stage");
    // Two frames bring the loading scene in; its bar cannot be handed over before it exists.
    h.Step(2);
    platform::Scene* loading = platform::SceneLoader::GetSceneByName("loading");
    ASSERT_NE(loading, nullptr);
    scenes.SetLoadingProgressBar(loading->Find("Bar")->GetComponent<platform::Image>());

    std::vector<float> fills;
    // The limit of 120 frames ends the loop if the scene does not arrive, and the ASSERT after it
    // then fails.
    for (int i = 0; i < 120 && !platform::SceneLoader::GetSceneByName("Stage"); ++i) {
        h.Step();
        fills.push_back(scenes.progressBar->fillAmount);
    }
    ASSERT_NE(platform::SceneLoader::GetSceneByName("Stage"), nullptr);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the bar never goes back";
    EXPECT_EQ(fills.back(), 1.f) << "the scene comes in only once the bar is full";
    // With the last value at 1, this shows that the bar became full in the very frame the scene
    // came in.
    EXPECT_LT(fills[fills.size() - 2], 1.f);
    EXPECT_GT(fills.size(), 30u) << "it fills over about a second, not at once";
    EXPECT_NE(platform::SceneLoader::GetSceneByName("loading"), nullptr);
}

}  // namespace

// Combos: quick merges announced by their highest level.
#include <gtest/gtest.h>

#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

// The announcements on show, as (language, index) pairs.
using Shows = std::vector<std::pair<std::string, int>>;

// English entries come first, then Japanese, so comparing the result with a one-item list also
// proves that nothing else is on show in either language.
Shows ComboShown(ComboEffect& combo) {
    Shows out;
    for (int i = 0; i < static_cast<int>(combo.m_listEffectEn.size()); ++i)
        if (Active(combo.m_listEffectEn[i])) out.emplace_back("en", i);
    for (int i = 0; i < static_cast<int>(combo.m_listEffectJp.size()); ++i)
        if (Active(combo.m_listEffectJp[i])) out.emplace_back("jp", i);
    return out;
}

// Adds up the plays of the combo voices for levels 3 to 11 in both languages. Comparing totals
// reveals a wrong voice played beside the right one.
int ComboVoices(GameScene& g) {
    int n = 0;
    for (int level = 3; level <= 11; ++level)
        for (bool jp : {false, true}) n += g.FxPlays(EffectManager::ComboSoundName(level, jp));
    return n;
}

// The index is the highest level less 3, held to the end of the list, and the voice follows the
// index. Level 5 gives index 2 and the level-5 voice; with two entries it gives index 1 and the
// level-4 voice.
TEST_F(PlayField, ThreeQuickMergesAreAnnouncedOnceByTheirHighestLevel) {
    struct Case {
        int language;      // 0 Japanese, 1 English
        size_t entries;    // announcements kept in each list; 0: all of the scene's
        std::string list;  // where the announcement shows
        int index;         // which one
        std::string voice;
    };
    StartInfinite();
    ComboEffect& combo = *play().comboEffect;
    for (const Case& c :
         {Case{1, 0, "en", 2, "fx_jelly_combo_5_en"}, Case{0, 0, "jp", 2, "fx_jelly_combo_5_jp"},
          Case{1, 2, "en", 1, "fx_jelly_combo_4_en"}}) {
        SCOPED_TRACE(c.voice + " " + std::to_string(c.entries));
        data().SetLanguage(c.language);
        // The lists stay short once cut, so the case that cuts them has to come last.
        if (c.entries) {
            combo.m_listEffectEn.resize(c.entries);
            combo.m_listEffectJp.resize(c.entries);
        }
        LogLines log("ComoboEffect:");
        int voices = ComboVoices(g);
        ChainToLevelFive();
        ASSERT_EQ(InPlay(play(), 3).size(), 1u);
        ASSERT_EQ(InPlay(play(), 4).size(), 1u);
        // Nothing shows at 1.45 s and the picture is there at 1.55 s: the announcement waits about
        // 1.5 s after the chain.
        Wait(1.45);
        EXPECT_TRUE(ComboShown(combo).empty());
        EXPECT_EQ(ComboVoices(g), voices);
        Wait(0.1);
        EXPECT_EQ(ComboShown(combo), (Shows{{c.list, c.index}}));
        // Plays are counted over the whole test; 1 holds because each case has a voice of its own.
        EXPECT_EQ(g.FxPlays(c.voice), 1);
        EXPECT_EQ(ComboVoices(g), voices + 1);
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"ComoboEffect: index:" + std::to_string(c.index) + " / combo:3"});
        EXPECT_EQ(play().m_iGameMergeComboCount, 0);
        Wait(2.0);
        EXPECT_TRUE(ComboShown(combo).empty());
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, AnnouncementsPastTheSixthBringTheExtraDecorationUntilTheNextOne) {
    StartInfinite();
    data().SetLanguage(1);
    ComboEffect& combo = *play().comboEffect;
    // The decoration is scene data; the test lends one.
    SceneObject* extra = combo.gameObject()->parent()->CreateChild("ComboExtra");
    extra->SetActive(false);
    combo.m_ComboEffectC = extra;
    // A chain whose highest level is 9.
    Twins(8, 1.5f);
    Wait(1.0);
    Twins(2, -3.5f);
    Wait(1.0);
    // This last merge makes only level 2 while the first made level 9, so the result shows that
    // the highest level counts, not the latest.
    Twins(1, -2.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 2).size() == 1; }, 0.5));
    ASSERT_EQ(InPlay(play(), 9).size(), 1u);
    Wait(1.55);
    // Level 9 less 3 is index 6, the seventh entry.
    EXPECT_EQ(ComboShown(combo), (Shows{{"en", 6}}));
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(g.FxPlays("fx_jelly_combo_9_en"), 1);
    // The picture goes after 2 s; the decoration stays until the next announcement.
    Wait(2.0);
    EXPECT_TRUE(ComboShown(combo).empty());
    EXPECT_TRUE(extra->activeSelf());
    play().StopInGame();
    g.h().Step();  // the old board goes at the end of a frame
    ChainToLevelFive();
    Wait(1.55);
    EXPECT_EQ(ComboShown(combo), (Shows{{"en", 2}}));
    EXPECT_FALSE(extra->activeSelf());
}

// The merges come about 1 s apart, as in the chain above, so only their number falls short. Count
// and level still go back to 0 and cannot carry over into a later combo.
TEST_F(PlayField, TwoMergesAnnounceNothing) {
    StartInfinite();
    LogLines log("ComoboEffect:");
    Twins(3, -2.5f);
    Wait(1.0);
    Twins(4, 2.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
    Wait(2.0);
    EXPECT_TRUE(ComboShown(*play().comboEffect).empty());
    EXPECT_EQ(ComboVoices(g), 0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(play().m_iGameMergeComboCount, 0);
    EXPECT_EQ(play().m_iGameMergeComboJellyLevel, 0);
}

}  // namespace

/*
 * Replays scripted input against the static Input state and checks what a game would read in each
 * frame. A script is parsed first, then Apply feeds it the events due by frame number or by time,
 * after Input::BeginFrame has closed the frame before. Input outlives a test, so tests that read
 * it start with Input::Reset. The other tests cover refused scripts and the error texts they give.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "tests/support/TempFolder.h"

using namespace platform;

TEST(InputScript, ParsesAndReplaysTouchesKeysAndTimes) {
    Input::Reset();
    InputScript s;
    Result<> parsed = s.Parse(
        "# aim and drop\n2 touch 0 100 200 down\n3 touch 0 150 200 move\n0.1s touch 0 150 200 up\n"
        "7 key down escape\n8 quit\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error();

    // BeginFrame has to come before Apply: it ages the touches and keys of the last frame, and
    // Apply then adds the new ones. Time runs at 60 frames a second, so the event at 0.1s falls
    // due in frame 6 (6 / 60).
    auto frame = [&](unsigned long long f) {
        Input::BeginFrame();
        return s.Apply(f, f / 60.0);
    };
    frame(1);
    EXPECT_EQ(Input::touchCount(), 0);
    frame(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame(3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from x 100 to x 150.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 50);
    frame(4);
    // Nothing is scripted for frame 4; the finger is still down, so its touch stays and turns
    // Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    frame(5);
    frame(6);  // 0.1 s
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame(7);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::backKeyDown());
    // The back key press lasts one frame, while Escape stays held because no key up follows. Quit
    // is handed back to the caller in the returned events.
    auto rest = frame(8);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].kind, InputScript::Event::Kind::Quit);
    EXPECT_TRUE(s.finished());
}

TEST(InputScript, TextEventsTypeTheRestOfTheLine) {
    Input::Reset();
    InputScript s;
    ASSERT_TRUE(s.Parse("1 text logLevel 2   # a comment\n2 text ÿ日本\n").ok());
    Input::BeginFrame();
    s.Apply(1, 1 / 60.0);
    // The spaces before the # belong to the text; the comment does not.
    EXPECT_EQ(Input::textInput(), "logLevel 2   ");
    Input::BeginFrame();
    s.Apply(2, 2 / 60.0);
    EXPECT_EQ(Input::textInput(), "ÿ日本");
    EXPECT_FALSE(InputScript().Parse("1 text   ").ok()) << "nothing to type";
}

TEST(InputScript, TapThatGoesDownAndUpInOneFrameIsStillSeenBegun) {
    Input::Reset();
    Input::BeginFrame();
    Input::TouchDown(0, {10, 10});
    Input::TouchUp(0, {10, 10});
    // Both calls fall in one frame, so the end is held back until the next BeginFrame; otherwise a
    // reader polling once per frame would miss the tap's start.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    const char* bad[] = {
        "x touch 0 1 2 down", "1 touch 0 1 down", "1 swipe", "1 key down nokey", "1 touch 0 1 2 hover",
        // Times that would never fire, and a finger no screen has.
        "-5 quit", "infs quit", "nans quit", "1e308s quit", "90000s quit", "+3 quit", "1.5 quit",
        "99999999999999999999 quit", "1 touch 40 1 2 down", "1 touch -1 1 2 down"};
    for (const char* text : bad) {
        InputScript s;
        Result<> parsed = s.Parse(std::string("# ok\n") + text);
        EXPECT_FALSE(parsed.ok()) << text;
        EXPECT_NE(parsed.error().find("line 2"), std::string::npos) << parsed.error();
    }
}

TEST(InputScript, ErrorsShowUnprintableBytesEscaped) {
    InputScript s;
    Result<> parsed = s.Parse("1 qu\x01it\xff");
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error().find("qu\\x01it\\xff"), std::string::npos) << parsed.error();
}

TEST(InputScript, LoadRefusesFoldersEndlessFilesAndMissingOnes) {
    testing_support::TempFolder temp;
    const char* paths[] = {"/dev/zero", "/no/such/script"};
    // /dev/zero has no end, so a Load that read until end of file would hang here.
    for (const std::string& path : {temp.path().string(), std::string(paths[0]), std::string(paths[1])}) {
        InputScript s;
        Result<> loaded = s.Load(path);
        EXPECT_FALSE(loaded) << path;
        EXPECT_NE(loaded.error().find(path), std::string::npos) << loaded.error();
    }
    testing_support::WriteFile(temp / "ok.txt", "2 tap 10 10\n0.5s quit\n");
    InputScript s;
    Result<> loaded = s.Load((temp / "ok.txt").string());
    EXPECT_TRUE(loaded) << loaded.error();
}

/*
 * Checks the keyboard height in a headless run, with and without an override. The inner block ends
 * the engine while an override of 500 is still set, so the zero read afterwards can only come from
 * a reset.
 */
#include "platform/device/SoftKeyboard.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

using platform::SoftKeyboard;

TEST(SoftKeyboard, NoneWithoutAWindowAndTheOverrideLastsTheRun) {
    {
        testing_support::Harness h;
        EXPECT_EQ(SoftKeyboard::height(), 0) << "a headless run has no on-screen keyboard";
        SoftKeyboard::OverrideHeight(640);
        EXPECT_EQ(SoftKeyboard::height(), 640);
        SoftKeyboard::OverrideHeight(-3);
        EXPECT_EQ(SoftKeyboard::height(), 0) << "a keyboard never covers less than nothing";
        SoftKeyboard::OverrideHeight(500);
    }
    EXPECT_EQ(SoftKeyboard::height(), 0) << "the override ends with the engine";
}

/*
 * Checks the birth-date picker inside the consent flow: which years, months and days its three
 * wheels offer, how one wheel corrects another, and what reaches the birth-date popup beneath it.
 * Today's date is overridden, since both the opening date and the last date on offer are derived
 * from it. Turning a wheel takes frames, so tests wait until the date is valid before they read
 * the selection. Done then passes the date to the popup, whose text and age helpers are tested at
 * the end.
 */
#include "game/gdpr/BWDatePickerDialog.h"

#include <gtest/gtest.h>

#include "game/gdpr/TermsBase.h"
#include "tests/game/gdpr/ConsentFixture.h"

using namespace consent_testing;
using TillowPackage::GDPR::MyParams;

namespace {

// The birth-date popup open, as the age check opens it.
class DatePicker : public ConsentFixture {
protected:
    // The date is a constructor argument so that it is in force before SetUp opens the picker; a
    // derived fixture passes another day.
    explicit DatePicker(DateTime now = {2026, 12, 24, 10, 0, 0, 0}) : ConsentFixture(now) {}
    void SetUp() override {
        StartFlow();
        picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
    }
    BWDateTimePickerAdapter* year() { return picker->YearAdapter.get(); }
    BWDateTimePickerAdapter* month() { return picker->MonthAdapter.get(); }
    BWDateTimePickerAdapter* day() { return picker->DayAdapter.get(); }
    // What the cell at the wheel's middle shows.
    static std::string CentreText(BWDateTimePickerAdapter* wheel) {
        // A row without a cell gives an empty text rather than a crash.
        platform::SceneObject* cell = wheel->list()->ItemForRow(CentredIndex(wheel));
        return cell ? cell->GetComponent<platform::Text>()->text() : "";
    }
    // year(), month() and day() read through this pointer, so a test that reopens the picker and
    // goes on using them must store the new one here.
    BWDatePickerDialog* picker = nullptr;
};

TEST_F(DatePicker, OpensThirteenYearsAgoTodayAndOffersNoDayAfterToday) {
    EXPECT_EQ(picker->SelectedDate(), (DateTime{2013, 12, 24, 0, 0, 0, 0}));
    EXPECT_EQ(CentreText(month()), "DEC");
    EXPECT_EQ(CentreText(year()), "2013");
    // Both ends count: 2026 - 1899 = 127 rows. Row 0 is this year and the last row is 1900.
    EXPECT_EQ(year()->GetItemsCount(), 2026 - 1899) << "this year back to 1900";
    year()->ScrollToCentre(0);
    // The day count follows the centred year and month only after a frame. December stays
    // selected, so 2026 offers 24 days and 1900 all 31.
    h->Step();
    EXPECT_EQ(CentreText(year()), "2026");
    EXPECT_EQ(day()->GetItemsCount(), 24) << "this month up to today";
    year()->ScrollToCentre(year()->GetItemsCount() - 1);
    h->Step();
    EXPECT_EQ(CentreText(year()), "1900");
    EXPECT_EQ(day()->GetItemsCount(), 31);
}

TEST_F(DatePicker, DoneReportsOnlyARestingDateAndCancelOrBackReportsNothing) {
    auto* popup = Open<InputBirthDate>();
    // A flick: the wheel still turns when Done is tapped.
    platform::Vec2 at = ScreenRect(year()->gameObject()).center();
    h->TouchDown(at);
    h->Step();
    for (int i = 1; i <= 3; ++i) {
        h->TouchMove({at.x, at.y + 60.f * static_cast<float>(i)});
        h->Step();
    }
    // Released where the last move ended, 3 x 60 = 180 pixels from the start and without a pause,
    // so the wheel keeps its speed.
    h->TouchUp({at.x, at.y + 180});
    h->Step();
    EXPECT_FALSE(picker->HasValidDate());
    Tap(picker->doneButton.get());
    EXPECT_EQ(Open<BWDatePickerDialog>(), picker) << "an unsettled date selects nothing";
    EXPECT_FALSE(popup->isSelectedDate);

    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    Tap(picker->doneButton.get());
    h->Step();
    EXPECT_TRUE(popup->isSelectedDate);
    EXPECT_TRUE(popup->confirmButton->interactable);
    // The flick turns the wheel towards higher rows, which hold earlier years than the 2013 it
    // opened on.
    EXPECT_LT(popup->selectedDate.year, 2013);

    DateTime before = popup->selectedDate;
    // First the cancel button, then the back key; neither may touch the date chosen before.
    for (bool byKey : {false, true}) {
        BWDatePickerDialog* again = OpenPicker();
        ASSERT_NE(again, nullptr);
        if (byKey)
            h->PressBack();
        else
            Tap(again->cancleButton.get());
        h->Step();
        EXPECT_EQ(Open<BWDatePickerDialog>(), nullptr);
        EXPECT_EQ(Open<InputBirthDate>(), popup) << "the back key closes the picker only";
        EXPECT_EQ(popup->selectedDate, before);
    }
}

TEST_F(DatePicker, TheMouseWheelTurnsAWheel) {
    platform::Vec2 at = ScreenRect(month()->gameObject()).center();
    h->Scroll(at, 2);  // turned up: earlier months come to the middle
    ASSERT_TRUE(StepUntil([&] { return month()->IsSettled(); }));
    // The wheel opened on December, so any earlier month is below 12.
    EXPECT_LT(month()->SelectedValue(), 12);
}

TEST_F(DatePicker, InTheCurrentYearALaterMonthMovesBackToThisMonth) {
    TurnTo(month(), 3);  // March 2013
    TurnTo(year(), 2026);
    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    EXPECT_EQ(month()->GetItemsCount(), 12) << "every month up to December";
    // Now with today in June.
    platform::LocalTime::OverrideNow(DateTime{2026, 6, 15});
    BWDatePickerDialog* june = nullptr;
    // The open picker is closed and a new one opened, so that its wheels are built for June.
    Tap(picker->cancleButton.get());
    h->Step();
    june = OpenPicker();
    ASSERT_NE(june, nullptr);
    picker = june;
    // October is on offer in 2013 but not in 2026, where the list ends at June. The selection
    // moves from 10 to 6, and the days end at today, the 15th.
    TurnTo(month(), 10);  // October 2013
    TurnTo(year(), 2026);
    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    EXPECT_EQ(month()->GetItemsCount(), 6);
    EXPECT_EQ(month()->SelectedValue(), 6);
    EXPECT_EQ(day()->GetItemsCount(), 15);
}

class DatePickerOnLeapDay : public DatePicker {
protected:
    DatePickerOnLeapDay() : DatePicker({2028, 2, 29, 9, 0, 0, 0}) {}
};

TEST_F(DatePickerOnLeapDay, TheTwentyNinthMovesToTheTwentyEighthInAYearWithoutOne) {
    // 13 years ago today is not a date: the wheels open on 2015 and keep February.
    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    // 2028 - 13 = 2015, whose February has 28 days, so only the day gives way.
    EXPECT_EQ(picker->SelectedDate(), (DateTime{2015, 2, 28, 0, 0, 0, 0}));
    TurnTo(year(), 2028);
    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    // In the current year February is the last month on offer, and today, the 29th, its last day.
    EXPECT_EQ(month()->GetItemsCount(), 2);
    EXPECT_EQ(day()->GetItemsCount(), 29);
    TurnTo(day(), 29);
    // From 29 February 2028 to 2027: the day wheel loses its last row and the selection drops to
    // 28.
    TurnTo(year(), 2027);
    ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate(); }));
    EXPECT_EQ(day()->GetItemsCount(), 28);
    EXPECT_EQ(picker->SelectedDate(), (DateTime{2027, 2, 28, 0, 0, 0, 0}));
    Tap(picker->doneButton.get());
    h->Step();
    EXPECT_EQ(Open<InputBirthDate>()->dateText->text(), "02/28/2027");
}

TEST(DatePickerValues, MonthNamesAgesAndDateTexts) {
    EXPECT_EQ(MyParams::ConvertToMonthName(1), "JAN");
    EXPECT_EQ(MyParams::ConvertToMonthName(12), "DEC");
    // Months outside 1 to 12 give an empty name.
    EXPECT_EQ(MyParams::ConvertToMonthName(0), "");
    EXPECT_EQ(MyParams::ConvertToMonthName(13), "");
    EXPECT_EQ(InputBirthDate::FormatDate({2010, 3, 7}), "03/07/2010");
    platform::LocalTime::OverrideNow(DateTime{2026, 12, 24});
    // The birthday itself counts: born on 24 December 2013 is 13 today, born a day later is still
    // 12.
    EXPECT_EQ(InputBirthDate::GetAge({2013, 12, 24}), 13);
    EXPECT_EQ(InputBirthDate::GetAge({2013, 12, 25}), 12);
    EXPECT_EQ(InputBirthDate::GetAge({2014, 1, 1}), 12);
    // There is no fixture here to restore the clock, so the override is lifted by hand for the
    // tests that follow.
    platform::LocalTime::OverrideNow(std::nullopt);
}

}  // namespace

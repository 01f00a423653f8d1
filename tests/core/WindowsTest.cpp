/*
 * Checks two small windows: for each text, the progress-wait window's label, the busy picture's
 * position and the window's size, and that loading the splash window starts its timer.
 */
#include "core/frmProgressWait.h"
#include "core/frmSplash.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

TEST(ProgressWait, TheLabelShowsTheTextFollowedByThreeDots)
{
    struct Case {
        const char* text;
        const char* label;
    };
    // An empty text still gets the three dots, and a text that already ends in dots gets three
    // more.
    const Case cases[] = {
        {"Please wait while uploading data to payroll...", "Please wait while uploading data to payroll......"},
        {"Working", "Working..."},
        {"", "..."},
    };
    for (const Case& c : cases) {
        frmProgressWait* wait = ShowProgressWait(c.text);
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->lblDisplay->text(), c.label);
        ASSERT_TRUE(wait->picBusy);
        EXPECT_EQ(wait->picBusy->pos(), QPoint(300, 10));
        EXPECT_EQ(wait->size(), QSize(339, 50));
        CloseProgressWait();
    }
}

TEST(Splash, LoadingStartsTheOneSecondTimer)
{
    frmSplash splash;
    // Building the splash window leaves the timer stopped; only Form_Load starts it.
    EXPECT_FALSE(splash.Timer1->isActive());
    splash.Form_Load();
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 1000);
}

} // namespace
} // namespace tallora::test

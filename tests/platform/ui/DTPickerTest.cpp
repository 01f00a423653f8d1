/*
 * Checks that the date picker holds either a date-time or no value. It shows that value by the
 * chosen format in both Text() and its editor, and it emits Change. Its optional tick box switches
 * between holding a date and holding none.
 */
#include "platform/ui/DTPicker.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;

TEST(DTPicker, HoldsADateOrNoDateAndShowsItInTheFormatGiven)
{
    QWidget window;
    auto* p = new DTPicker(&window);
    p->setObjectName(QStringLiteral("dtpRange"));
    window.show();
    // The picker is found by object name under a shown parent window, so the name and parent must
    // both be set for the lookup to succeed.
    DTPicker* picker = window.findChild<DTPicker*>(QStringLiteral("dtpRange"));
    ASSERT_NE(picker, nullptr);
    QSignalSpy changes(picker, &DTPicker::Change);

    picker->setFormat(dtpCustom);
    picker->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setValue(QDate(2007, 8, 21));
    EXPECT_EQ(picker->Text(), QStringLiteral("08/21/2007"));
    EXPECT_EQ(picker->editor()->text(), QStringLiteral("08/21/2007"));
    EXPECT_EQ(picker->Value(), QDateTime(QDate(2007, 8, 21), QTime(0, 0)));
    // Only one Change is counted although the format, custom format and value were all set, so the
    // format setters emit nothing here.
    EXPECT_EQ(changes.count(), 1);

    picker->setCustomFormat(QStringLiteral("MMMM dd, yyyy hh:mm tt"));
    picker->setValue(QDateTime(QDate(2007, 8, 21), QTime(22, 30)));
    EXPECT_EQ(picker->Text(), QStringLiteral("August 21, 2007 10:30 PM"));
    EXPECT_EQ(picker->editor()->text(), QStringLiteral("August 21, 2007 10:30 PM"));

    picker->setNull();
    EXPECT_TRUE(picker->IsNull());
    EXPECT_FALSE(picker->Value().isValid());
    EXPECT_EQ(picker->Text(), QString());
    // The editor text is trimmed before comparing, so padding left in a cleared box does not count
    // as text.
    EXPECT_EQ(picker->editor()->text().trimmed(), QString());   // an empty box shows nothing
    picker->setValue(QDate(2024, 2, 29));
    EXPECT_FALSE(picker->IsNull());
    EXPECT_EQ(picker->Date(), QDate(2024, 2, 29));

    picker->setFormat(dtpShortDate);
    EXPECT_EQ(picker->Text(), QStringLiteral("02/29/2024"));
}

TEST(DTPicker, TheTickBoxDecidesWhetherThereIsADate)
{
    DTPicker picker;
    picker.setCheckBox(true);
    picker.setValue(QDate(2007, 8, 21));
    auto* tick = picker.findChild<QCheckBox*>(QStringLiteral("checkBox"));
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isChecked());
    QSignalSpy changes(&picker, &DTPicker::Change);

    tick->click();   // the user unticks
    EXPECT_TRUE(picker.IsNull());
    EXPECT_FALSE(picker.Value().isValid());
    EXPECT_FALSE(picker.editor()->isEnabled());
    EXPECT_EQ(changes.count(), 1);

    // Unticking keeps the earlier date, so a second click restores 08/21/2007 rather than some
    // default.
    tick->click();   // ticked again: the date it held comes back
    EXPECT_EQ(picker.Date(), QDate(2007, 8, 21));

    picker.setNull();
    EXPECT_FALSE(tick->isChecked());
    picker.setValue(QDate(2007, 9, 1));
    EXPECT_TRUE(tick->isChecked());
}

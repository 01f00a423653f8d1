#include "platform/ui/MaskEdBox.h"
#include <QSignalSpy>
#include <QTest>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;

namespace {

class MaskedBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* d = new MaskEdBox(window.get());
        d->setObjectName(QStringLiteral("dtpFileValue"));
        d->setMask(QStringLiteral("##/##/####"));
        auto* dt = new MaskEdBox(window.get());
        dt->setObjectName(QStringLiteral("dtpFileValue2"));
        dt->setMask(QStringLiteral("##/##/#### ##:##"));
        dt->move(0, 30);
        window->show();
        date = window->findChild<MaskEdBox*>(QStringLiteral("dtpFileValue"));
        dateTime = window->findChild<MaskEdBox*>(QStringLiteral("dtpFileValue2"));
    }
    std::unique_ptr<QWidget> window;
    MaskEdBox* date = nullptr;
    MaskEdBox* dateTime = nullptr;
};

} // namespace

TEST_F(MaskedBoxes, AnEmptyBoxShowsTheMaskWithPromptCharacters)
{
    EXPECT_EQ(dateTime->DisplayText(), QStringLiteral("--/--/---- --:--"));
    EXPECT_EQ(dateTime->Digits(), QString());
    EXPECT_EQ(dateTime->text(), dateTime->DisplayText());   // what the user sees
    date->setPromptChar(QLatin1Char('_'));
    EXPECT_EQ(date->DisplayText(), QStringLiteral("__/__/____"));
}

TEST_F(MaskedBoxes, TypedDigitsAndDisplayTextRoundTrip)
{
    // The date-time editor opens on a cell with the time selected from position 11, and the
    // user types the hour only.
    dateTime->setDigits(QStringLiteral("08/21/2007 00:00"));
    dateTime->setSelStart(11);
    dateTime->setSelLength(dateTime->DisplayText().size());
    EXPECT_EQ(dateTime->SelLength(), 5);
    dateTime->setFocus();
    QTest::keyClicks(dateTime, "10");
    EXPECT_EQ(dateTime->DisplayText(), QStringLiteral("08/21/2007 10:--"));
    EXPECT_EQ(dateTime->Digits(), QStringLiteral("0821200710"));
    EXPECT_EQ(dateTime->SelStart(), 14);   // the cursor stepped over ":" to the minutes

    // Digits read back and written again give the same box; two more digits complete it.
    MaskEdBox copy(QStringLiteral("##/##/#### ##:##"));
    copy.setDigits(dateTime->Digits());
    EXPECT_EQ(copy.DisplayText(), QStringLiteral("08/21/2007 10:--"));
    copy.setDigits(copy.Digits() + QStringLiteral("00"));
    EXPECT_EQ(copy.DisplayText(), QStringLiteral("08/21/2007 10:00"));
    EXPECT_TRUE(copy.IsComplete());
    // A laid-out text with untyped places is taken place by place.
    copy.setDigits(dateTime->DisplayText());
    EXPECT_EQ(copy.DisplayText(), QStringLiteral("08/21/2007 10:--"));
}

TEST_F(MaskedBoxes, WritingDigitsFillsFromTheLeft)
{
    struct Case {
        const char* written;
        const char* shown;
        const char* digits;
    };
    const Case dateTimeCases[] = {
        {"", "--/--/---- --:--", ""},
        {"0821", "08/21/---- --:--", "0821"},
        {"08212007", "08/21/2007 --:--", "08212007"},
        {"082120072230", "08/21/2007 22:30", "082120072230"},
        {"08212007223099", "08/21/2007 22:30", "082120072230"},   // extra digits dropped
        {"08/21/2007", "08/21/2007 --:--", "08212007"},
        {"08/21/2007 22:30", "08/21/2007 22:30", "082120072230"},
        {"08/--/2007 --:--", "08/--/2007 --:--", "082007"},       // laid out: places kept
        {"8/1/2007", "81/20/07-- --:--", "812007"},                // not laid out: digits from the left
        {"UNKNOWN", "--/--/---- --:--", ""},
    };
    for (const Case& c : dateTimeCases) {
        dateTime->setDigits(QString::fromLatin1(c.written));
        EXPECT_EQ(dateTime->DisplayText(), QString::fromLatin1(c.shown)) << c.written;
        EXPECT_EQ(dateTime->Digits(), QString::fromLatin1(c.digits)) << c.written;
    }
    // The year completion of the date box: month and day typed, the year appended to the digits.
    date->setDigits(QStringLiteral("0821"));
    EXPECT_TRUE(date->DisplayText().endsWith(QStringLiteral("----")));
    date->setDigits(date->Digits() + QStringLiteral("2007"));
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/21/2007"));
}

TEST_F(MaskedBoxes, TypingEditingAndRefusedCharacters)
{
    date->setFocus();
    date->setSelStart(0);
    QTest::keyClicks(date, "08a21/2");   // the letter is refused, the "/" at its place is stepped over
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/21/2---"));
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/21/----"));
    QTest::keyClick(date, Qt::Key_Backspace);   // over the separator to the day's last digit
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/2-/----"));
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->DisplayText(), QStringLiteral("-8/2-/----"));
    date->setDigits(QStringLiteral("08212007"));
    date->setSelStart(3);
    date->setSelLength(2);
    QTest::keyClicks(date, "3");                 // over a selection: cleared, then typed
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/3-/2007"));
    date->setSelStart(9);
    QTest::keyClicks(date, "99");                 // nothing after the last place
    EXPECT_EQ(date->DisplayText(), QStringLiteral("08/3-/2009"));
}

TEST_F(MaskedBoxes, KeyEventsCanCancelAndChangeIsRaised)
{
    dateTime->setFocus();
    dateTime->setSelStart(0);
    int enterSeen = 0;
    QObject::connect(dateTime, &MaskEdBox::KeyDown, dateTime, [&](int& code, int) {
        if (code == 13)
            ++enterSeen;
    });
    QObject::connect(dateTime, &MaskEdBox::KeyPress, dateTime, [](int& ascii) {
        if (ascii == '\'')
            ascii = 0;
    });
    QSignalSpy changes(dateTime, &MaskEdBox::Change);
    QTest::keyClicks(dateTime, "0'8");
    EXPECT_EQ(dateTime->Digits(), QStringLiteral("08"));
    EXPECT_EQ(changes.count(), 2);
    QTest::keyClick(dateTime, Qt::Key_Return);
    EXPECT_EQ(enterSeen, 1);
    dateTime->setDigits(QStringLiteral("08"));   // the same text: no change
    EXPECT_EQ(changes.count(), 2);
    dateTime->setDigits(QStringLiteral("09"));
    EXPECT_EQ(changes.count(), 3);
}

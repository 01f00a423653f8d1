/*
 * These tests check ScriptedMessages, which replaces the message service used by ShowMessage,
 * MsgBox and InputBox while it is alive. It records every box in Shown, answers from a queue built
 * with Expect, Answer, AnswerInput and CancelInput, and reports a test failure for a box that was
 * not expected, a mismatched box or a queue entry left unused. When it goes out of scope, the
 * service it replaced is active again. The last test drives DesktopMessages and checks how a style
 * number becomes a QMessageBox's buttons, icon and default button, and how the pressed button
 * becomes the answer.
 */
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>

using namespace tallora;

TEST(ScriptedMessages, RecordsEveryBoxAndAnswersFromTheScript)
{
    ScriptedMessages msgs;
    // Expect matches this exact box and gives it vbNo; the chained Answer queues vbOK for the next
    // box, whatever that box is.
    msgs.Expect("Are you sure you want to exit?", vbNo, vbYesNo + vbQuestion, QStringLiteral("Message"))
        .Answer(vbOK);
    EXPECT_EQ(ShowMessage("Are you sure you want to exit?", vbYesNo + vbQuestion, "Message"), vbNo);
    EXPECT_EQ(MsgBox("Processing done!"), vbOK);
    ASSERT_EQ(msgs.Shown.size(), 2);
    // The style is recorded as the summed number, 36 for vbYesNo + vbQuestion.
    EXPECT_EQ(msgs.Shown[0].style, 36);
    EXPECT_EQ(msgs.Shown[1].title, QStringLiteral("Tallora"));   // MsgBox without a title
    EXPECT_EQ(msgs.Shown[1].style, vbOKOnly);
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST(ScriptedMessages, ShowMessageKeepsTheTitleExactlyAsGiven)
{
    ScriptedMessages msgs;
    msgs.Answer(vbOK);
    // The leading space stays, so the title is not trimmed.
    ShowMessage("Type is empty!", 0, " Select time");
    EXPECT_EQ(msgs.Shown[0].title, QStringLiteral(" Select time"));
}

TEST(ScriptedMessages, AnUnexpectedBoxFailsTheTestAndStopsTheCode)
{
    bool reachedAfterBox = false;
    // The block passes only if it reports one nonfatal failure containing this text; the
    // unscripted box both reports it and throws UnexpectedMessageBox.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages msgs;
            try {
                ShowMessage("Data has been successfully saved.", vbInformation, "Message");
                reachedAfterBox = true;
            } catch (const UnexpectedMessageBox&) {
            }
        },
        "Unexpected message box \"Data has been successfully saved.\" (style 64, title \"Message\")");
    // The throw kept the statement after the box from running.
    EXPECT_FALSE(reachedAfterBox);
}

TEST(ScriptedMessages, ABoxOtherThanTheOneExpectedFails)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages msgs;
            msgs.Expect("Invalid Date on record #1.", vbOK, vbExclamation, QStringLiteral("Warning!"));
            try {
                // The text and style match, but the title "Warning" differs from the expected
                // "Warning!".
                ShowMessage("Invalid Date on record #1.", vbExclamation, "Warning");   // title differs
            } catch (const UnexpectedMessageBox&) {
            }
        },
        "Expected message box \"Invalid Date on record #1.\" style 48 title \"Warning!\"");
}

TEST(ScriptedMessages, AnExpectedBoxThatNeverCameFails)
{
    // The failure is reported when msgs is destroyed at the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages msgs;
            msgs.Expect("Processing done!");
        },
        "left unused; the first expected \"Processing done!\"");
}

TEST(ScriptedMessages, InputBoxAnswersAndCancel)
{
    ScriptedMessages msgs;
    // Two input replies are queued in order; a cancelled input comes back as an empty QString.
    msgs.AnswerInput("1234").CancelInput();
    EXPECT_EQ(InputBox("Enter password", "Password"), QStringLiteral("1234"));
    EXPECT_EQ(InputBox("Enter password"), QString());
    EXPECT_TRUE(msgs.Shown[1].input);
    // The second entry is marked as an input box and takes the same default title as MsgBox.
    EXPECT_EQ(msgs.Shown[1].title, QStringLiteral("Tallora"));
}

TEST(ScriptedMessages, RestoresThePreviousServiceWhenDone)
{
    // While inner is alive it answers every box; after it is destroyed, outer answers again and
    // records only its own prompt.
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        inner.Answer(vbYes);
        ShowMessage("inner", vbYesNo, "t");
    }
    outer.Answer(vbOK);
    ShowMessage("outer", 0, "t");
    EXPECT_EQ(outer.Prompts(), QStringList{"outer"});
}

// The desktop service: the style number chooses buttons, icon and default button, and the
// button pressed comes back as the program's answer.
TEST(DesktopMessages, StyleNumbersMapToButtonsIconAndAnswers)
{
    struct Case {
        int style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton press;
        int answer;
    };
    // Each case gives a style, the buttons, icon and default button expected, the button the test
    // presses and the answer expected; vbDefaultButton2 makes No the default.
    const Case cases[] = {
        {0, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, vbOK},
        {vbYesNo + vbQuestion, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::Yes,
         QMessageBox::No, vbNo},
        {vbYesNo + vbExclamation + vbDefaultButton2, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
         QMessageBox::No, QMessageBox::Yes, vbYes},
        {vbCritical, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, vbOK},
        {vbOKCancel + vbInformation, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information,
         QMessageBox::Ok, QMessageBox::Cancel, vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QMessageBox::StandardButtons seenButtons;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QString seenTitle;
        Qt::TextFormat seenFormat = Qt::AutoText;
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        // The zero-delay timer fires inside the box's modal loop; it records what the open box
        // shows, then presses a button, which ends the loop and lets Show return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenButtons = box->standardButtons();
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            seenFormat = box->textFormat();
            seenDefault = box->standardButton(box->defaultButton());
            box->button(c.press)->click();
        });
        DesktopMessages desktop;
        EXPECT_EQ(desktop.Show("Line <b>one</b>", c.style, "Message"), c.answer);
        EXPECT_EQ(seenButtons, c.buttons);
        EXPECT_EQ(seenIcon, c.icon);
        EXPECT_EQ(seenDefault, c.defaultButton);
        EXPECT_EQ(seenTitle, QStringLiteral("Message"));
        EXPECT_EQ(seenFormat, Qt::PlainText);   // a prompt is never read as markup
    }
}

#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using namespace tallora;

TEST(CommandText, FillsEachPlaceholderWithItsValueEscaped)
{
    struct Case {
        const char* text;
        QStringList values;
        const char* sent;
    } cases[] = {
        {"proc_X '{1}', '{2}' ", {"000001", "01/05/2027"}, "proc_X '000001', '01/05/2027' "},
        {"proc_X '{1}','{1}'", {"O'Brien"}, "proc_X 'O''Brien','O''Brien'"},
        // A value that tries to close its quotes stays inside them.
        {"Delete tbtX Where Empnum = '{1}'", {"x'; Delete tbcMaster --"}, "Delete tbtX Where Empnum = 'x''; Delete tbcMaster --'"},
        // Order in the text need not follow the values; two digits count.
        {"{2}-{1}-{10}", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "b-a-j"},
        // Braces that are no placeholder stand for themselves, and a value's own braces are not filled.
        {"{x} {} {#} {1}", {"{2}"}, "{x} {} {#} {2}"},
        {"Top {#1} Minutes > {#2}", {" 15 ", "-2.5"}, "Top 15 Minutes > -2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql::Fill(QString::fromLatin1(c.text), c.values), QString::fromLatin1(c.sent)) << c.text;
}

TEST(CommandText, TakesNumbersAndTextsAlike)
{
    EXPECT_EQ(sql::Cmd(u"proc_X '{1}', {#2}, '{3}'", QStringLiteral("D'01"), 42, "RG1"), "proc_X 'D''01', 42, 'RG1'");
}

TEST(CommandText, RefusesABareValueThatIsNoNumber)
{
    for (const QString& bad : {QStringLiteral("1; Drop Table tbcMaster"), QStringLiteral(""), QStringLiteral("1e5"),
                               QStringLiteral("0x10"), QStringLiteral("1 2")}) {
        try {
            sql::Fill(u"Select * From tbcShifts Where Minutes > {#1}", {bad});
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const sql::BadValue& e) {
            EXPECT_EQ(e.Description(), QLatin1Char('"') + bad + QStringLiteral("\" is not a number."));
        }
    }
}

TEST(CommandText, APlaceholderWithoutAValueIsAProgrammingError)
{
    EXPECT_THROW(sql::Fill(u"proc_X '{1}', '{2}'", {"a"}), std::out_of_range);
    EXPECT_THROW(sql::Fill(u"proc_X '{0}'", {"a"}), std::out_of_range);
}

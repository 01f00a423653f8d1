/*
 * Checks ParseCall, which splits a procedure call's text into a name and its values. Text not
 * shaped as a call gives an empty optional, while a call with a broken value list throws
 * ServerError. Show flattens the parsed values so each case compares against one plain string
 * list.
 */
#include "server/CallText.h"
#include "server/ResultSet.h"
#include <gtest/gtest.h>

using namespace tallora::server;

namespace {

// Null values print as "<NULL>" so they differ from an empty quoted value: "'a',NULL,''" shows as
// a, <NULL>, and an empty text.
QStringList Show(const ProcArgs& a)
{
    QStringList out;
    for (int i = 0; i < a.count(); ++i) {
        // a value reads the same as a view and as a text
        EXPECT_EQ(a.view(i), a.text(i));
        out << (a.isNull(i) ? QStringLiteral("<NULL>") : a.text(i));
    }
    return out;
}

} // namespace

TEST(CallText, ReadsEveryFormTheProgramSends)
{
    struct Case { const char* text; const char* name; QStringList values; };
    const Case cases[] = {
        {"proc_TIMEKEEPING_Get_Settings ", "proc_TIMEKEEPING_Get_Settings", {}},
        {"proc_X", "proc_X", {}},
        {" proc_X 'a','b'", "proc_X", {"a", "b"}},
        {"proc_X  'a', 'b'", "proc_X", {"a", "b"}},
        {"proc_X'a'", "proc_X", {"a"}},
        {"proc_X 'a' , 'b' , 'c'", "proc_X", {"a", "b", "c"}},
        {"proc_X 'a','','c'", "proc_X", {"a", "", "c"}},
        {"proc_X 'O''Brien','x'", "proc_X", {"O'Brien", "x"}},
        {"proc_X '','''',''''''", "proc_X", {"", "'", "''"}},
        {"proc_X 'a', 480, -15, 1.5", "proc_X", {"a", "480", "-15", "1.5"}},
        {"proc_X 'a',NULL, null ,'b'", "proc_X", {"a", "<NULL>", "<NULL>", "b"}},
        {"proc_X 'a','b'   ", "proc_X", {"a", "b"}},
        {"proc_X 'a, b','c'", "proc_X", {"a, b", "c"}},
        {"proc_X N'a'", "proc_X", {"a"}},
        {"proc_X 3,'08/21/2007 10:00'", "proc_X", {"3", "08/21/2007 10:00"}},
    };
    for (const auto& c : cases) {
        const auto call = ParseCall(QString::fromLatin1(c.text));
        ASSERT_TRUE(call.has_value()) << c.text;
        EXPECT_EQ(call->name, QString::fromLatin1(c.name)) << c.text;
        EXPECT_EQ(Show(call->args), c.values) << c.text;
    }
}

TEST(CallText, MissingTrailingValuesReadAsEmpty)
{
    const auto call = ParseCall(QStringLiteral("proc_X 'a'"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args.text(0), "a");
    // Reading past the count is allowed: "'a'" holds one value, yet index 3 reads as null with
    // empty text.
    EXPECT_TRUE(call->args.isNull(3));
    EXPECT_EQ(call->args.text(3), "");
}

TEST(CallText, RejectsMalformedValueLists)
{
    // Each text breaks the value list in its own way: a missing comma, a trailing comma, an
    // unclosed quote, a bare word and an empty slot.
    for (const char* text : {"proc_X 'a' 'b'", "proc_X 'a',", "proc_X 'a", "proc_X 'a', b", "proc_X 'a',,'b'"})
        EXPECT_THROW(ParseCall(QString::fromLatin1(text)), ServerError) << text;
}

TEST(CallText, AWordAfterTheNameIsNotACall)
{
    // These give no value instead of throwing, unlike the broken value lists above.
    EXPECT_FALSE(ParseCall(QStringLiteral("Select x From t")).has_value());
    EXPECT_FALSE(ParseCall(QStringLiteral("")).has_value());
    EXPECT_FALSE(ParseCall(QStringLiteral("proc-x 'a'")).has_value());
}

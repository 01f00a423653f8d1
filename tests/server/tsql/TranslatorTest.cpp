// The translator's text where the text itself matters, the date forms it recognises, and the
// statements it must refuse rather than turn into SQL with another meaning.

#include "tests/server/tsql/TsqlTestDb.h"

#include <gtest/gtest.h>

namespace tallora::server::tsql::test {
namespace {

// The expected text fixes both precedence and associativity: b * c stays a plain product and binds
// first, then the additive chain folds left to right, so tsql_add wraps a and (b * c) before
// tsql_sub takes d as its second argument.
TEST(TranslateText, PlusBecomesLeftAssociativeCallsBelowMultiplication)
{
    EXPECT_EQ(Translate(QStringLiteral("Select a + b * c - d From T")).toStdString(),
              "SELECT tsql_sub(tsql_add(a, (b * c)), d) FROM T");
}

TEST(TranslateText, TruncateTableIsAnUnconditionalDelete)
{
    // The schema prefix dbo. is dropped and the trailing space ignored, and the result has no
    // WHERE clause, so every row is deleted.
    EXPECT_EQ(Translate(QStringLiteral("Truncate Table dbo.tbtDataMonth ")).toStdString(), "DELETE FROM tbtDataMonth");
}

TEST(TranslateText, DateLiteralIsWrittenInStoredForm)
{
    // The literal, trailing space included, is read month first as January 5 and rewritten in the
    // form CanonicalDateTime returns below; the comparison also gains parentheses.
    EXPECT_EQ(Translate(QStringLiteral("Select * From T Where d = '01/05/2027 '")).toStdString(),
              "SELECT * FROM T WHERE (d = '2027-01-05 00:00:00')");
}

TEST(TranslateText, PayrollFunctionMapsToServerFunction)
{
    // The three-part name is flattened to Payroll_fn_GetReportGroupCode, the same name TestDb
    // registers, so this output can run there.
    EXPECT_EQ(Translate(QStringLiteral("Select Payroll.dbo.fn_GetReportGroupCode() as Codes")).toStdString(),
              "SELECT Payroll_fn_GetReportGroupCode() AS Codes");
}

TEST(TranslateText, AConvertedTextKeepsItsPlaceholderLikeCharacters)
{
    // The operand is spliced once: a "%1" in it is text, not a place for the scale.
    EXPECT_EQ(Translate(QStringLiteral("Select Convert(decimal(9,2), '%1')")).toStdString(), "SELECT tsql_decimal('%1', 2)");
    // Two markers in reversed order show that neither is filled by a later substitution; the scale
    // from decimal(9,3) appears only as the second argument.
    EXPECT_EQ(Translate(QStringLiteral("Select Convert(decimal(9,3), '%2 %1')")).toStdString(),
              "SELECT tsql_decimal('%2 %1', 3)");
}

// A statement read after another of its shape is served the translation found for the first;
// it must get exactly what it would get on its own, whatever its literals hold (quotes, comment
// or bracket marks, dates) and whatever marks its text has outside them.
TEST(StatementCacheText, AStatementServedByItsShapeGetsWhatItWouldGetAlone)
{
    // In each pair the first statement primes a cache and the second has the same shape, but its
    // literals hold doubled quotes, comment and bracket marks, dates, LIKE wildcards or empty
    // text, or a comment holds quotes.
    const std::pair<const char*, const char*> pairs[] = {
        {"Delete tbtDataMonth where Empnum = '000001'", "Delete tbtDataMonth where Empnum = 'O''Neil -- /* [x] \"y\"'"},
        {"Insert Into T (a, b) Values ('01/05/2027', N'x')", "Insert Into T (a, b) Values ('x''', N'01/06/2027 08:00')"},
        {"Update T Set a = 'x' -- 'note'\n Where b = 'y'", "Update T Set a = 'z' -- 'note'\n Where b = 'w'"},
        {"Update [T] Set a = 'x' Where b = 'y'", "Update [T] Set a = '1' Where b = '2'"},
        {"Delete T Where a Like 'x%'", "Delete T Where a Like 'y_'"},
        {"Delete T Where a = ''", "Delete T Where a = ''''"},
    };
    for (const auto& [first, second] : pairs) {
        // Both caches are new for each pair, so no earlier pair's entry can serve this one.
        StatementCache primed;
        primed.Parameterise(QString::fromUtf8(first));
        StatementCache fresh;
        const auto served = primed.Parameterise(QString::fromUtf8(second));
        const auto alone = fresh.Parameterise(QString::fromUtf8(second));
        // ASSERT ends the test on a mismatch, so served and alone are never dereferenced when only
        // one holds a value.
        ASSERT_EQ(served.has_value(), alone.has_value()) << second;
        if (!alone) continue;
        EXPECT_EQ(served->sql, alone->sql) << second;
        EXPECT_EQ(served->values, alone->values) << second;
    }
    // an unclosed quote is refused as before, also after a statement of its shape
    StatementCache cache;
    // This primes the cache with the shape of the next statement, which differs only by its
    // missing closing quote.
    cache.Parameterise(QStringLiteral("Delete T Where a = 'x'"));
    EXPECT_THROW(cache.Parameterise(QStringLiteral("Delete T Where a = 'x")), TranslateError);
}

TEST(TranslateText, NestingDeeperThanTheLimitIsRefusedNotACrash)
{
    // Builds "Select " plus open repeated depth times, "1", then close repeated depth times; with
    // "(", ")" and depth 2 it gives "Select ((1))".
    const auto nested = [](const QString& open, const QString& close, int depth) {
        return QStringLiteral("Select ") + open.repeated(depth) + QStringLiteral("1") + close.repeated(depth);
    };
    // Fifty levels of parentheses are within the limit and must translate.
    EXPECT_NO_THROW(Translate(nested("(", ")", 50)));
    const std::string tooDeep =
        "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";
    // Four ways of nesting deeply: 200000 parentheses, 200000 unary minus signs with nothing to
    // close, 50000 nested subqueries and 200000 Not in a condition; each must end in the same
    // TranslateError rather than exhaust the stack.
    for (const QString& text : {nested("(", ")", 200000), nested("- ", "", 200000), nested("(Select ", ")", 50000),
                                QStringLiteral("Select 1 Where ") + QStringLiteral("Not ").repeated(200000) + QStringLiteral("1 = 1")}) {
        try {
            Translate(text);
            // Only the first 30 characters are printed, since the texts run to hundreds of
            // thousands.
            FAIL() << "no error for " << text.left(30).toStdString();
        } catch (const TranslateError& e) {
            EXPECT_EQ(e.what(), tooDeep);
        }
    }
}

// ---- date forms ----------------------------------------------------------------------------

struct DateCase {
    const char* text;
    // A canonical form always has a four-digit year and a time, with seconds.
    const char* canonical;  // nullptr: not a date form of the program
};

class CanonicalDateTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(CanonicalDateTimeTest, ReadsTheProgramsForms)
{
    // For refused forms the test needs a null QString, not merely an empty one.
    const QString result = CanonicalDateTime(QString::fromUtf8(GetParam().text));
    if (GetParam().canonical) EXPECT_EQ(result.toStdString(), GetParam().canonical);
    else EXPECT_TRUE(result.isNull()) << result.toStdString();
}

// Accepted rows show month/day/year with one or two digit parts, two-digit years (27 to 2027, 99
// to 1999), an optional time whose fraction is kept as written, one trailing space, and AM/PM with
// 12 am read as hour 0. Refused rows include an already canonical text, month 13, February 29 of a
// non-leap year, hour 24, minute 60, 13 PM, a leading space, dashes, a trailing letter, a
// three-digit year and a date inside other text.
const DateCase kDates[] = {
    {"01/05/2027", "2027-01-05 00:00:00"},
    {"1/5/2027", "2027-01-05 00:00:00"},
    {"01/05/27", "2027-01-05 00:00:00"},
    {"12/31/99", "1999-12-31 00:00:00"},
    {"01/05/2027 08:30", "2027-01-05 08:30:00"},
    {"01/05/2027 8:30:15", "2027-01-05 08:30:15"},
    {"01/05/2027 23:59:59.99", "2027-01-05 23:59:59.99"},
    {"01/05/2027 ", "2027-01-05 00:00:00"},
    {"01/05/2027 23:59:59.99 ", "2027-01-05 23:59:59.99"},
    {"02/29/2028 00:00:00", "2028-02-29 00:00:00"},
    {"1/5/2027 8:05 PM", "2027-01-05 20:05:00"},
    {"12/05/2027 12:00 am", "2027-12-05 00:00:00"},
    {"", nullptr},
    {"2027-01-05 00:00:00", nullptr},
    {"13/01/2027", nullptr},
    {"02/29/2027", nullptr},
    {"01/05/2027 24:00", nullptr},
    {"01/05/2027 10:60", nullptr},
    {"01/05/2027 13:00 PM", nullptr},
    {" 01/05/2027", nullptr},
    {"01-05-2027", nullptr},
    {"01/05/2027x", nullptr},
    {"1/5/202", nullptr},
    {"for the cutoff 01/01/2027", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Forms, CanonicalDateTimeTest, ::testing::ValuesIn(kDates));

// ---- refused statements ----------------------------------------------------------------------

struct RejectCase {
    const char* tsql;
    // Compared exactly with e.what(), so wording and final period both matter.
    const char* message;
};

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, RaisesTranslateError)
{
    try {
        // If Translate returns, the translated text is shown as the failure message.
        const QString sql = Translate(QString::fromUtf8(GetParam().tsql));
        FAIL() << "translated to: " << sql.toStdString();
    } catch (const TranslateError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Most messages name the first token the translator cannot accept, which for a feature outside the
// dialect is often its keyword rather than the place the statement first differs; unknown
// functions and wrong argument counts have their own wording.
const RejectCase kRejected[] = {
    // not one inline statement of the dialect
    {"", "Incorrect syntax near ''."},
    {"Select", "Incorrect syntax near 'Select'."},
    {"Exec proc_X 'a'", "Incorrect syntax near 'Exec'."},
    {"Declare @a int", "Incorrect syntax near '@a'."},
    {"With c As (Select 1 x) Select * From c", "Incorrect syntax near 'With'."},
    {"Merge T Using U On 1 = 1", "Incorrect syntax near 'Merge'."},
    {"Select a From T; Select b From T", "Incorrect syntax near 'Select'."},
    {"Select 'abc", "Unclosed quotation mark after the character string 'abc'."},
    // features outside the dialect
    {"Select @x", "Incorrect syntax near '@x'."},
    {"Select * From #work", "Incorrect syntax near '#work'."},
    {"Select a || b From T", "Incorrect syntax near '|'."},
    {"Select * From T With (NoLock)", "Incorrect syntax near 'With'."},
    {"Select * Into T2 From T", "Incorrect syntax near 'Into'."},
    {"Select Top 10 Percent * From T", "Incorrect syntax near 'Percent'."},
    {"Select Top 1.5 a From T", "Incorrect syntax near '1.5'."},
    {"Select a From T Group By All a", "Incorrect syntax near 'All'."},
    {"Select a Collate Latin1_General_CI_AS From T", "Incorrect syntax near 'Collate'."},
    {"Select a From srv.db.dbo.T", "Incorrect syntax near 'srv'."},
    {"Select a From T Where a = All (Select b From U)", "Incorrect syntax near 'All'."},
    {"Select a From T Where a Like '[a-c]%'", "Incorrect syntax near 'Like'."},
    {"Insert Into T Exec proc_X", "Incorrect syntax near 'Exec'."},
    {"Select Row_Number() Over (Order By a) From T", "'Row_Number' is not a recognized built-in function name."},
    {"Select Foo(a) From T", "'Foo' is not a recognized built-in function name."},
    {"Select Isnull(a) From T", "The isnull function requires 2 argument(s)."},
    {"Select Substring(a, 1) From T", "The substring function requires 3 argument(s)."},
    {"Select DateAdd(dd, 1) From T", "The dateadd function requires 3 argument(s)."},
    {"Select DateAdd(xx, 1, d) From T", "Incorrect syntax near 'xx'."},
    {"Select Convert(Varchar(10), d, 999) From T", "Incorrect syntax near '999'."},
    {"Select Convert(int, a, 101) From T", "Incorrect syntax near '101'."},
    {"Select Cast(a as bit) From T", "Incorrect syntax near 'bit'."},
    // conditions and values in each other's place
    {"Select a > 1 From T", "Incorrect syntax near '>'."},
    {"Select 'x' + (a = 1) From T", "Incorrect syntax near '+'."},
    {"Select a From T Where a", "An expression of non-boolean type specified in a context where a condition is expected, near 'a'."},
    {"Select a From T Where a = 1 Or b", "Incorrect syntax near 'Or'."},
    {"Select a From T Where a = b = c", "Incorrect syntax near '='."},
    {"Select a From T Where a Not b",
     "An expression of non-boolean type specified in a context where a condition is expected, near 'Not'."},
    // joined writes that cannot keep their meaning
    {"Update A Set x = 1 From T A Left Join U B On A.k = B.k", "Incorrect syntax near 'A'."},
    {"Delete A From T B", "Incorrect syntax near 'A'."},
    {"Delete A From (Select 1 k) A", "Incorrect syntax near 'A'."},
};
INSTANTIATE_TEST_SUITE_P(Unsupported, RejectTest, ::testing::ValuesIn(kRejected));

} // namespace
} // namespace tallora::server::tsql::test

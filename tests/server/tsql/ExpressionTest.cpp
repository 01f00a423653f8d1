// What single expressions evaluate to once translated and run: + and - between texts, numbers,
// NULL and dates, conversions with their styles, date arithmetic and the text functions.

#include "tests/server/tsql/TsqlTestDb.h"

#include <gtest/gtest.h>

namespace tallora::server::tsql::test {
namespace {

// Checks that single T-SQL expressions translate and run to the expected text. Each case gets
// "Select " put in front of it, goes through Translate, and runs on a fresh TestDb; the one cell
// of the one returned row is then compared as text. The ExpressionCase tables are grouped by
// topic, and each table feeds the ExpressionTest suite through its own instantiation. The
// FailingCase tables feed FailingExpressionTest, which expects the run to throw std::runtime_error
// with an exact message. In both suites translation must succeed, and only the outcome of running
// differs; a NULL result is matched through kNull.
struct ExpressionCase {
    const char* expression;  // T-SQL, evaluated as "Select <expression>"
    QString expected;        // kNull for NULL
};

// Parameterised over one ExpressionCase, so each row of an instantiated table becomes a separate
// test that gtest names by its index.
class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, Evaluates)
{
    const ExpressionCase& c = GetParam();
    const QString tsqlText = QStringLiteral("Select ") + QString::fromUtf8(c.expression);
    TestDb db;
    QString translated;
    // A translation error ends this case here and shows the expression, so the query below only
    // runs on text that Translate accepted.
    ASSERT_NO_THROW(translated = Translate(tsqlText)) << c.expression;
    const Rows rows = db.rows(translated);
    // Both sizes are asserted before rows[0][0] is read, so a wrong shape stops the case instead
    // of reading past the result.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    // On a mismatch the message shows both the T-SQL and its translation, which separates a
    // translation fault from an evaluation fault.
    EXPECT_EQ(rows[0][0].toStdString(), c.expected.toStdString()) << c.expression << "\n -> " << translated.toStdString();
}

// Evaluation order and the mix of text and numbers decide each result here: in '1' + '2' + 3 the
// texts join to '12' first, and adding 3 then gives 15. A date text plus or minus a number moves
// it by whole days and keeps the time of day.
const ExpressionCase kPlusAndMinus[] = {
    {"'a' + 'b'", "ab"},
    {"1 + 2", "3"},
    {"NULL + 'x'", kNull},
    {"'x' + NULL", kNull},
    {"'It''s' + ' ok'", "It's ok"},
    {"'a+b' + '+'", "a+b+"},
    {"'1' + '2' + 3", "15"},  // ('1' + '2') + 3: left to right
    {"'1' + 2 * 3", "7"},     // * before +
    {"(1 + 2) * 3", "9"},
    {"10 - 2 - 3", "5"},
    {"'10' - 3", "7"},
    {"1.5 + 1", "2.5"},
    {"'' + 1", "1"},
    {"-2 + +5", "3"},
    {"5 - -2", "7"},
    {"7 / 2", "3"},
    {"7 % 4", "3"},
    {"(('a' + 'b') + 'c')", "abc"},
    {"'01/05/2027' + 1", "2027-01-06 00:00:00"},
    {"'01/05/2027 08:00' - 1", "2027-01-04 08:00:00"},
};
INSTANTIATE_TEST_SUITE_P(PlusAndMinus, ExpressionTest, ::testing::ValuesIn(kPlusAndMinus));

// The expected texts pin down width and style. Converting 12345 to Varchar(3) gives '*' because
// the digits do not fit. Str pads to ten characters by default, so Str(2.5) is nine spaces
// followed by the rounded 3.
const ExpressionCase kConversions[] = {
    {"isnull(NULL, 'x')", "x"},
    {"ISNULL('a', 'x')", "a"},
    {"IsNull(NULL, NULL)", kNull},
    {"Coalesce(NULL, NULL, 'c')", "c"},
    {"Nullif('a', 'a')", kNull},
    {"Convert(Varchar(10), '01/05/2027 13:45:10', 101)", "01/05/2027"},
    {"Convert(Varchar(11), '01/05/2027', 106)", "05 Jan 2027"},
    {"Convert(Varchar(8), '01/05/2027 13:45:10', 108)", "13:45:10"},
    {"Convert(Varchar(5), '01/05/2027 13:45:10', 108)", "13:45"},
    {"Convert(Varchar(10), '2027-12-25 07:00:00', 101)", "12/25/2027"},
    {"Convert(Varchar(10), 'abc', 101)", "abc"},
    {"Convert(Varchar(10), NULL, 101)", kNull},
    {"Convert(Varchar(3), 12345)", "*"},
    {"Convert(Varchar, 12345)", "12345"},
    {"Convert(Char(4), 'ab') + '|'", "ab  |"},
    {"Convert(int, '42') + 1", "43"},
    {"Convert(int, ' 7 ')", "7"},
    {"Convert(datetime, '1/5/2027 8:05 PM')", "2027-01-05 20:05:00"},
    {"cast('12' as integer) + 1", "13"},
    {"Cast(3.7 as int)", "3"},
    {"Cast(12 as varchar(5)) + 'x'", "12x"},
    {"Cast('01/05/2027 23:59:59.99' as datetime)", "2027-01-05 23:59:59.99"},
    {"Cast('2027-01-05 10:00:00' as date)", "2027-01-05 00:00:00"},
    {"Cast('2.345' as decimal(10,2))", "2.35"},
    {"Str(12.5, 6, 1)", "  12.5"},
    {"Str(2.5)", "         3"},
    {"Str(123456, 3)", "***"},
    {"Round(2.5, 0)", "3.0"},
    {"Round(1234, -2)", "1200"},
    {"Abs(-3)", "3"},
};
INSTANTIATE_TEST_SUITE_P(Conversions, ExpressionTest, ::testing::ValuesIn(kConversions));

// Month and year arithmetic clamps to the last day of the month, so one month after 01/31/2027 is
// 02/28. DateDiff counts boundaries crossed rather than time elapsed, so 23:00 to 01:00 the next
// day counts as one day.
const ExpressionCase kDates[] = {
    {"Year('01/05/2027') * 100 + Month('01/05/2027')", "202701"},
    {"Day('01/31/2027')", "31"},
    {"DateAdd(dd, 1, '01/31/2027')", "2027-02-01 00:00:00"},
    {"DateAdd(day, -1, '01/05/2027 23:59:59.99')", "2027-01-04 23:59:59.99"},
    {"DateAdd(mm, 1, '01/31/2027')", "2027-02-28 00:00:00"},
    {"DateAdd(month, -2, '01/15/2027')", "2026-11-15 00:00:00"},
    {"DateAdd(yy, 1, '02/29/2028')", "2029-02-28 00:00:00"},
    {"DateAdd(year, -1, '2027-01-05 10:00:00')", "2026-01-05 10:00:00"},
    {"DateAdd(mi, 90, '01/05/2027 23:00')", "2027-01-06 00:30:00"},
    {"DateAdd(minute, -1, '01/05/2027')", "2027-01-04 23:59:00"},
    {"DateAdd(hh, 25, '01/05/2027 08:00')", "2027-01-06 09:00:00"},
    {"DateAdd(hour, 1, NULL)", kNull},
    {"DateDiff(dd, '01/05/2027 23:00', '01/06/2027 01:00')", "1"},
    {"DateDiff(day, '01/06/2027', '01/05/2027')", "-1"},
    {"DateDiff(mi, '01/05/2027 08:00', '01/05/2027 17:30')", "570"},
    {"DateDiff(hh, '01/05/2027 08:59', '01/05/2027 09:00')", "1"},
    {"DateDiff(mm, '01/31/2027', '02/01/2027')", "1"},
    {"DateDiff(yy, '12/31/2026', '01/01/2027')", "1"},
    {"DateDiff(wk, '01/09/2027', '01/10/2027')", "1"},  // Saturday to Sunday crosses a week
    {"DateDiff(wk, '01/10/2027', '01/16/2027')", "0"},  // Sunday to Saturday does not
    {"DatePart(dw, '01/10/2027')", "1"},                // Sunday
    {"DatePart(wk, '01/10/2027')", "3"},
    {"Datepart(hh, '01/05/2027 13:45')", "13"},
    {"DateName(dw, '01/05/2027')", "Tuesday"},
    {"DateName(month, '01/05/2027')", "January"},
};
INSTANTIATE_TEST_SUITE_P(Dates, ExpressionTest, ::testing::ValuesIn(kDates));

// Len ignores trailing spaces but counts leading ones. Substring from position 0 for 2 yields only
// 'a', because its window starts one place before the first character.
const ExpressionCase kTexts[] = {
    {"'[' + Ltrim('  a ') + ']'", "[a ]"},
    {"'[' + Rtrim('  a ') + ']'", "[  a]"},
    {"Len('ab  ')", "2"},
    {"Len('  ab')", "4"},
    {"Len(NULL)", kNull},
    {"Upper('peña')", "PEÑA"},
    {"Lower('ABC')", "abc"},
    {"Left('abc', 2)", "ab"},
    {"Left('abc', 10)", "abc"},
    {"Right('abc', 2)", "bc"},
    {"Right('abc', 0)", ""},
    {"Substring('abcdef', 2, 3)", "bcd"},
    {"Substring('abc', 0, 2)", "a"},
    {"Substring('abc', 5, 2)", ""},
    {"Replace('a-b-c', '-', '/')", "a/b/c"},
    {"Replace('ABC', 'b', 'x')", "AxC"},
    {"Charindex('c', 'abcabc')", "3"},
    {"Charindex('C', 'abcabc', 4)", "6"},
    {"Charindex('z', 'abc')", "0"},
    {"Case When 1 = 1 And Not 2 < 1 Then 'y' Else 'n' End", "y"},
    {"Case When NULL = NULL Then 'y' Else 'n' End", "n"},
    {"(Select Count(*) From (Select 1 x Union All Select 2) T)", "2"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ExpressionTest, ::testing::ValuesIn(kTexts));

// Values the server refuses at run time end the statement with the server's message.
struct FailingCase {
    const char* expression;
    const char* message;
};

class FailingExpressionTest : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingExpressionTest, FailsWithTheServersMessage)
{
    // A fresh database for each case keeps any state left by an earlier case out of this one.
    TestDb db;
    const QString translated = Translate(QStringLiteral("Select ") + QString::fromUtf8(GetParam().expression));
    try {
        db.rows(translated);
        // If the query runs without throwing, FAIL records the expression and ends the test before
        // the catch is reached.
        FAIL() << "no error for " << GetParam().expression;
    } catch (const std::runtime_error& e) {
        // The message must match character for character, so any change to the server's wording
        // breaks these cases.
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

const FailingCase kFailing[] = {
    {"'abc' + 1", "Conversion failed when converting the varchar value 'abc' to data type int."},
    {"cast('x1' as int)", "Conversion failed when converting the varchar value 'x1' to data type int."},
    {"Convert(datetime, 'not a date')", "Conversion failed when converting date and/or time from character string."},
    {"DateAdd(dd, 1, '13/45/2027')", "Conversion failed when converting date and/or time from character string."},
    {"'a' - 'b'", "Operand data type varchar is invalid for subtract operator."},
    {"Left('abc', -1)", "Invalid length parameter passed to the left function."},
    {"Cast('1.5x' as decimal(5,2))", "Error converting data type varchar to numeric."},
};
INSTANTIATE_TEST_SUITE_P(RunTime, FailingExpressionTest, ::testing::ValuesIn(kFailing));

// Numbers past the ranges the server counts in are refused (or clamped where nothing changes),
// never cast or multiplied past the end of a machine integer.
const FailingCase kOutOfRange[] = {
    {"Convert(int, 1e300)", "Arithmetic overflow error converting expression to data type int."},
    {"DateAdd(day, 1e300, '01/01/2027')", "Arithmetic overflow error converting expression to data type int."},
    {"DateAdd(hour, 9000000000000000, '01/01/2027')", "Adding a value to a 'datetime' column caused an overflow."},
    {"DateAdd(quarter, 4000000000, '01/01/2027')", "Adding a value to a 'datetime' column caused an overflow."},
    {"DateAdd(year, 5000000000, '01/01/2027')", "Adding a value to a 'datetime' column caused an overflow."},
    {"'01/01/2027' + 1e300", "Arithmetic overflow error converting expression to data type datetime."},
    {"Left('abc', 1e300)", "Arithmetic overflow error converting expression to data type int."},
    {"Round(9223372036854775807, -1)", "Arithmetic overflow error converting expression to data type bigint."},
};
// Each case expects a refusal, not a wrapped value. The message tells a number too large for int
// apart from a date pushed past the datetime range.
INSTANTIATE_TEST_SUITE_P(OutOfRange, FailingExpressionTest, ::testing::ValuesIn(kOutOfRange));

// These arguments go far past machine-integer range but must still give ordinary results. A start
// or length beyond the text just cuts at its end, and rounding to a huge number of places leaves
// 2.5 as it was.
const ExpressionCase kFarButHarmless[] = {
    {"Substring('abc', 9223372036854775807, 10)", ""},
    {"Substring('abc', -9223372036854775807, 9223372036854775807)", ""},
    {"Substring('abc', 2, 9223372036854775807)", "bc"},
    {"Round(2.5, 2147483648)", "2.5"},
};
// This reuses the instantiation name from the refusal cases without a clash, because gtest puts
// each suite's own name after it.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ExpressionTest, ::testing::ValuesIn(kFarButHarmless));

} // namespace
} // namespace tallora::server::tsql::test

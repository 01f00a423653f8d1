/*
 * Turns stored cell values into the texts and numbers the screens use and serves a RowSet through
 * a cursor. Field::TextOf gives the one text form used for display and for row comparisons: dates
 * as "MM/dd/yyyy", with the time only when not midnight, and whole doubles without a decimal
 * point. Recordset unpacks its rows on first access, checks every cell read against its open
 * state, column range and position, and reports misuse and numeric overflow as DbError.
 */
#include "platform/db/Recordset.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tallora {

namespace {

void PutDigits(char16_t* out, int value, int width)
{
    // Fills from the right and keeps only the low digits, zero-padded: 7 with width 2 gives "07".
    for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = char16_t(u'0' + value % 10);
}

// "MM/dd/yyyy" or "MM/dd/yyyy HH:mm:ss" written digit by digit, for the four-digit years.
std::optional<QString> FastDateText(const QDate& d, const QTime& t)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Four-digit years only, so every field fills its fixed width; other years fall back to
    // QDateTime::toString.
    if (!d.isValid() || !t.isValid() || year < 1000 || year > 9999) return std::nullopt;
    const bool withTime = t != QTime(0, 0);
    QString out(withTime ? 19 : 10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    PutDigits(p, month, 2);
    p[2] = u'/';
    PutDigits(p + 3, day, 2);
    p[5] = u'/';
    PutDigits(p + 6, year, 4);
    if (withTime) {
        p[10] = u' ';
        PutDigits(p + 11, t.hour(), 2);
        p[13] = u':';
        PutDigits(p + 14, t.minute(), 2);
        p[16] = u':';
        PutDigits(p + 17, t.second(), 2);
    }
    return out;
}

// 2^63: the first double past the end of qint64.
constexpr double kInt64End = 9223372036854775808.0;

// The lower bound is inclusive because -2^63 itself fits in qint64, the upper one does not.
bool FitsInt64(double d) { return d >= -kInt64End && d < kInt64End; }

[[noreturn]] void Overflow(const char* type)
{
    throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QLatin1String(type)));
}

} // namespace

QString Field::Text() const { return TextOf(m_value); }

QString Field::TextOf(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime& dt = *static_cast<const QDateTime*>(value.constData());
        if (dt.isValid())
            if (auto fast = FastDateText(dt.date(), dt.time())) return *std::move(fast);
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("MM/dd/yyyy"));
        return dt.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole values inside qint64 print without a decimal point (3.0 gives "3"); others with up
        // to 15 significant digits (0.1 gives "0.1").
        if (FitsInt64(d) && d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

int Field::Int() const
{
    const qint64 v = Int64();
    // E.g. 3000000000 fits qint64 but not int and throws the overflow error.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Overflow("int");
    return static_cast<int>(v);
}

qint64 Field::Int64() const
{
    if (m_value.isNull()) return 0;
    if (m_value.typeId() == QMetaType::Double || m_value.typeId() == QMetaType::Float) {
        const double d = m_value.toDouble();
        if (!FitsInt64(std::round(d))) Overflow("bigint");
        // Floating values round to nearest here, while text is truncated below: a Double 2.6 gives
        // 3, the text " 2.6 " gives 2.
        return qRound64(d);
    }
    bool ok = false;
    const qint64 v = m_value.toLongLong(&ok);
    if (ok) return v;
    const double d = m_value.toString().trimmed().toDouble(&ok);
    // Text that is not a number reads as 0, not as an error.
    if (!ok) return 0;
    if (!FitsInt64(std::trunc(d))) Overflow("bigint");
    return static_cast<qint64>(d);
}

double Field::Double() const
{
    if (m_value.isNull()) return 0;
    bool ok = false;
    // Every type goes through its text, so a null or non-numeric value gives 0.
    const double d = m_value.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

QDateTime Field::DateTime() const
{
    if (m_value.isNull()) return {};
    if (m_value.typeId() == QMetaType::QDateTime) return m_value.toDateTime();
    return ReadDateTimeText(m_value.toString()).value_or(QDateTime());   // date-times carry no time zone
}

Recordset::Recordset(RowSet rows) : m_set(std::move(rows)), m_open(true)
{
    // Brings the date flags to one per column, padding with false or dropping extras.
    if (m_set.dateColumns.size() != size_t(m_set.columns.size()))
        m_set.dateColumns.resize(size_t(m_set.columns.size()), false);
}

const RowSet& Recordset::Rows() const
{
    // The first call unpacks the packed form and clears it; later calls return the rows already
    // unpacked.
    if (!m_set.packed.empty()) {
        m_set.rows = m_set.packed.unpacked();
        m_set.packed = {};
    }
    return m_set;
}

RowSet Recordset::TakeRows()
{
    // The rows move out before Close clears the set, so the caller owns them and the recordset
    // ends closed.
    RowSet out = std::move(m_set);
    Close();
    return out;
}

void Recordset::Close()
{
    m_open = false;
    m_set = {};
    m_pos = 0;
}

bool Recordset::IsDateColumn(int index) const
{
    return index >= 0 && size_t(index) < m_set.dateColumns.size() && m_set.dateColumns[size_t(index)];
}

int Recordset::indexOf(const QString& name) const
{
    // The name is trimmed and matched without letter case, so " id" finds a column "ID".
    const QString wanted = name.trimmed();
    for (int i = 0; i < m_set.columns.size(); ++i)
        if (m_set.columns[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Recordset::Fields(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0) throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                             QStringLiteral("ADODB.Recordset"));
    return Fields(i);
}

void Recordset::CheckCell(int index) const
{
    // The checks run in this order, so a closed recordset reports closed even for a bad column.
    if (!m_open) throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), QStringLiteral("ADODB.Recordset"));
    if (index < 0 || index >= m_set.columns.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                      QStringLiteral("ADODB.Recordset"));
    if (EOF_() || m_pos < 0)
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."),
                      QStringLiteral("ADODB.Recordset"));
}

Field Recordset::Fields(int index) const
{
    CheckCell(index);
    return Field(m_set.columns[index], m_set.At(size_t(m_pos), index));
}

QString Recordset::TextAt(int index) const
{
    CheckCell(index);
    // The same checks as Fields(int), giving the text without building a Field.
    return Field::TextOf(m_set.At(size_t(m_pos), index));
}

} // namespace tallora

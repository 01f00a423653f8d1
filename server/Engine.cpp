#include "server/Engine.h"
#include "server/Clock.h"
#include "server/tsql/DateTimeText.h"

#include <QDateTime>
#include <atomic>
#include <limits>
#include <optional>

namespace tallora::server {

QString Engine::LockWaitCancelledText()
{
    return QStringLiteral("Another user is changing the database; the wait for it was cancelled. Try again later.");
}

QString Engine::LockWaitRanOutText()
{
    return QStringLiteral("Another user is changing the database and held it for longer than %1 seconds (the database "
                          "is locked). Nothing was saved. Wait a moment and try again; if it happens again, ask the other "
                          "users whether a long task such as an import or processing all employees is running.")
        .arg(kLockWaitMs / 1000);
}

bool Engine::askLockWaiter(int elapsedMs)
{
    if (!m_lockWaiter) return true;
    m_waiterAsked = true;
    m_inWaiter = true;
    const bool goOn = m_lockWaiter(elapsedMs);
    m_inWaiter = false;
    if (!goOn) m_waitCancelled = true;
    return goOn;
}

void Engine::endLockWait()
{
    if (!m_waiterAsked) return;
    m_waiterAsked = false;
    if (m_lockWaiter) m_lockWaiter(-1);
}

void Engine::refuseWhileWaiting() const
{
    if (!m_inWaiter) return;
    // (the one connection is busy with the command that waits: this one is not run)
    if (m_waitForServer)
        throw ServerError(QStringLiteral("The database server has not yet answered the command before this one; this one "
                                         "was not run. Try again when the wait is over."));
    throw ServerError(QStringLiteral("The database is waiting for another user's save; this command was not run. Try "
                                     "again when the wait is over."));
}

QVariant Engine::scalar(const QString& sql, const QVariantList& params)
{
    const ResultSet rs = query(sql, params);
    if (rs.rows.empty() || rs.rows.front().isEmpty()) return {};
    return rs.rows.front().front();
}

QString Engine::transactionNow()
{
    if (!inTransaction()) return StoredNow();
    if (m_transactionNow.isEmpty()) m_transactionNow = StoredNow();
    return m_transactionNow;
}

QDateTime NaiveDateTime(const QString& stored)
{
    // "yyyy-MM-dd HH:mm:ss[.ff]"; the time of day as written, no time zone (UTC stands for none,
    // so that no local-time rule shifts or drops an hour)
    if (stored.size() < 19) return {};
    const QDate d(stored.mid(0, 4).toInt(), stored.mid(5, 2).toInt(), stored.mid(8, 2).toInt());
    const QTime t(stored.mid(11, 2).toInt(), stored.mid(14, 2).toInt(), stored.mid(17, 2).toInt());
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t, Qt::UTC);
}

bool HasStoredForm(QByteArrayView bytes)
{
    if (bytes.size() != 19) return false;
    const char* p = bytes.data();
    for (int k = 0; k < 19; ++k) {
        const char want = k == 4 || k == 7 ? '-' : k == 10 ? ' ' : k == 13 || k == 16 ? ':' : '0';
        if (want == '0' ? (p[k] < '0' || p[k] > '9') : p[k] != want) return false;
    }
    return true;
}

std::optional<StoredFormFields> StoredFormParts(QByteArrayView bytes)
{
    if (!HasStoredForm(bytes)) return std::nullopt;
    const char* p = bytes.data();
    const auto two = [p](int k) { return (p[k] - '0') * 10 + (p[k + 1] - '0'); };
    const StoredFormFields f{two(0) * 100 + two(2), two(5), two(8), two(11), two(14), two(17)};
    if (!QDate::isValid(f.year, f.month, f.day) || !QTime::isValid(f.hour, f.minute, f.second)) return std::nullopt;
    return f;
}

std::optional<QDateTime> StoredFormDateTime(QByteArrayView bytes)
{
    const auto f = StoredFormParts(bytes);
    if (!f) return std::nullopt;
    return QDateTime(QDate(f->year, f->month, f->day), QTime(f->hour, f->minute, f->second), Qt::UTC);
}

namespace {

// The stored text of a valid date and a time of day in whole seconds; the
// years the stored form can hold (0 to 9999) are written digit by digit.
std::optional<QString> FastStoredText(const QDate& d, const QTime& t)
{
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    if (const int year = d.year(); year < 0 || year > 9999) return std::nullopt;
    tsql::detail::DateTime dt;
    dt.date = d;
    dt.msecOfDay = qint64(t.msecsSinceStartOfDay() / 1000) * 1000;
    return tsql::detail::FormatStored(dt);
}

} // namespace

QString StoredText(const QDateTime& dt)
{
    if (dt.isValid())
        if (auto fast = FastStoredText(dt.date(), dt.time())) return *std::move(fast);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StoredText(const QDate& d)
{
    if (auto fast = FastStoredText(d, QTime(0, 0))) return *std::move(fast);
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}
namespace {
// Milliseconds the clock runs ahead of the system's; 0 unless a test moved it.
std::atomic<qint64> g_clockOffset{0};
} // namespace

QDateTime ClockNow()
{
    const qint64 offset = g_clockOffset.load(std::memory_order_relaxed);
    const QDateTime now = QDateTime::currentDateTime();
    return offset ? now.addMSecs(offset) : now;
}

QDate ClockToday() { return ClockNow().date(); }

void SetClock(const QDateTime& moment)
{
    g_clockOffset.store(moment.isValid() ? QDateTime::currentDateTime().msecsTo(moment) : 0, std::memory_order_relaxed);
}

// The local wall clock is read through the C library, which looks at the system's zone file each
// time when TZ is unset: an upload that stamps every row would read it once per row. The text is
// kept for the second of UTC it was made in, so the zone is asked at most once a second.
QString StoredNow()
{
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QString text;
    // (the clock's instant read without the zone: a local date-time asks for it on every read)
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + g_clockOffset.load(std::memory_order_relaxed);
    if (const qint64 now = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); now != second) {
        text = StoredText(QDateTime::fromMSecsSinceEpoch(ms));
        second = now;
    }
    return text;
}

QVariant StoredDateTime(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(StoredText(dt)) : QVariant();
    }
    if (value.typeId() == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(StoredText(d)) : QVariant();
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return {};
    const auto dt = tsql::detail::ParseDateTimeText(text);
    if (!dt) return {};
    return tsql::detail::FormatStored(*dt);
}

} // namespace tallora::server

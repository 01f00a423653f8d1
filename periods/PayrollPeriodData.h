#pragma once
// The payroll periods as the period screen reads and writes them: the current period, the
// proposal of the next one, the collision test, the list of stored periods and the save.
// Widget-free.
#include "core/ScheduleWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include <map>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tallora {

struct PayrollPeriod {
    QDate payrollDate;
    QDate start;
    QDate end;
    bool operator==(const PayrollPeriod&) const = default;
};

// A stored period as the list shows it ("mm/dd/yyyy" texts): the key of a period saved again.
struct StoredPeriodKey {
    QString payrollDate;
    QString start;
    QString end;
    bool operator==(const StoredPeriodKey&) const = default;
};

// A row of the list of stored periods.
struct StoredPeriod {
    StoredPeriodKey key;
    QString uploaded;   // "Y" uploaded to payroll, "N" not yet
    bool operator==(const StoredPeriod&) const = default;
};

// The next period after `current`: it starts the day after the current end and ends the day
// before the current start one calendar month later (the day clamped to the month's last day);
// it is paid on the 15th of the next month when the current payroll date is after the 23rd,
// else on the last day of the current payroll date's month.
PayrollPeriod ProposeNextPeriod(const PayrollPeriod& current);

class PayrollPeriodData {
public:
    explicit PayrollPeriodData(Connection& cn) : m_cn(cn) {}
    PayrollPeriodData();   // on the program's connection

    // The current period as the server returns it; none when there is no current period.
    std::optional<PayrollPeriod> CurrentPeriod();

    // Whether a stored period shares a day with `p` (both ends included) or has its payroll
    // date. `edited` leaves out the stored period being saved again.
    static QString CollisionText(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited);
    bool Collides(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited);

    // Every stored period, newest payroll date first.
    static QString ListText();
    std::vector<StoredPeriod> List();
    // The same for the screen's list: every period's stored row is kept as loaded, for the save.
    std::vector<StoredPeriod> LoadList();

    // The copy of every fixed week into the current period, written by the user.
    static QString CopyFixedSchedulesText(const QString& userId, bool keepPosted);
    // The commands of a save, in order: the day table refilled, the edited period removed,
    // the period made current (twice, the fixed schedules copied in between when asked, written
    // by the user and keeping the posted days when they are closed to him), every department's
    // cut-off set to it.
    static QStringList SaveCommands(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited,
                                    bool copyFixedSchedules, const QString& userId, bool keepPosted);
    // Runs them in one transaction: the period lands whole or not at all. What the copy of the
    // fixed schedules did comes back (nothing when there was none). Inside the transaction the
    // period's stored row (the edited one, else the one under the new payroll date) is compared
    // whole with the row LoadList() read, the stored periods with `shown` (the list the user
    // saw), and the collision looked for again: when another user saved a period meanwhile, or
    // the period now collides, nothing is written and the reason comes back instead.
    struct Outcome {
        DatedWrite copied;
        QString refused;   // empty: saved
    };
    Outcome Save(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited, bool copyFixedSchedules,
                 const QString& userId, bool keepPosted, const std::vector<StoredPeriod>& shown, bool overlapsAllowed);
    // The refusal of a save over another user's save of a period.
    static QString OtherUsersPeriodText();

private:
    Connection& m_cn;
    std::map<QString, LoadedRow> m_loaded;   // by payroll date, "MM/dd/yyyy"
};

}   // namespace tallora

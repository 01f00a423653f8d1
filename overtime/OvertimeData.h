#pragma once
#include <optional>
// The data of the overtime screens, free of widgets: the texts the overtime grid's save sends
// (the delete from the period start, one filing per row, the late filing of a row dated before
// the period, the removal of a late filing recorded by the Delete button), the AM/PM reading of
// a typed time, and the late-filed screen's list, search, save, update and delete.
#include "entrykit/EntryData.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tallora {

class Connection;

// One overtime filing as the grid and the late-filed screen send it.
struct OvertimeRow {
    QString date, code, timeIn, timeOut, typeCode, remarks;
};

// A date-time text "MM/dd/yyyy HH:mm" read on the 12-hour clock: before noon (`am`) 12 is 00,
// after noon 1 to 11 gain 12 (00 is noon) and 12 stays; hours above 12 were typed on the 24-hour
// clock and stay. Minutes and the date never change. Any other text comes back unchanged.
QString AmPmTime(const QString& text, bool am);

class OvertimeData : public EntryData {
public:
    explicit OvertimeData(Connection& cn) : EntryData(cn) {}
    OvertimeData() = default;   // on the program's connection

    // The delete of one stored filing, by its identity.
    static QString DeleteRowText(const QString& empnum, const QString& id);
    // One filing, with the user who files it.
    static QString SaveCallText(const QString& empnum, const OvertimeRow& row, const QString& userId);
    // A late filing for the payroll date, with the user who files it (its encoder).
    static QString LateFiledText(const QString& empnum, const OvertimeRow& row, const QString& payrollDate,
                                 const QString& userId);
    // The removal of one late filing: the employee's filing of that date and those times.
    static QString LateDeleteText(const QString& empnum, const QString& date, const QString& timeIn, const QString& timeOut);

    // Whether the date lies in a closed period already uploaded to payroll: its filings go to
    // the late-filed overtime, not to the overtime grid.
    bool InUploadedPeriod(const QDate& date) const;
    // The employee's stored filings of the dates from `first` to `last`, in the overtime grid's
    // columns (DATE, CODE, TIME IN, TIME OUT, ...); null when there is none.
    RecordsetPtr StoredFilings(const QString& empnum, const QDate& first, const QDate& last) const;

    // The late-filed list of a payroll date (of a report group when one is given).
    RecordsetPtr LateList(const QString& payrollDate, const QString& reportGroup) const;
    // True when a late filing of the employee other than the one edited (given by its old
    // values; none for a new filing) overlaps the times.
    bool LateOverlaps(const QString& empnum, const QDateTime& date, const QDateTime& timeIn, const QDateTime& timeOut,
                      const std::optional<OvertimeRow>& edited) const;
    // The edit of the late filing that had the old date and times, by the user (its encoder since).
    static QString LateUpdateText(const QString& empnum, const OvertimeRow& row, const QString& payrollDate,
                                  const QDateTime& oldDate, const QDateTime& oldIn, const QDateTime& oldOut,
                                  const QString& userId);

    // Whether the employee's late filing of that date and times is stored as shown: with that
    // code, type, remarks and payroll date ("MM/dd/yyyy").
    bool LateStoredAsShown(const QString& empnum, const OvertimeRow& shown, const QString& payrollDate) const;
    // Whether payroll has received the day (core/UploadLock.h): only such a day's overtime is
    // filed late (a day payroll has not received is filed on the Overtime screen).
    bool DayUploaded(const QDateTime& day) const;
    QString NotUploadedDayText(const QDateTime& day) const;   // names the period that pays it
    // What the late filing's save refuses, named: the row payroll received (under another payroll
    // than the filing's own special payroll "MM/dd/yyyy") whose paid minutes the times share, the
    // employee's late-payroll schedule of that special payroll, or a late filing of another
    // special payroll not uploaded yet, they share minutes with; empty when none. An edit names
    // the filing it replaces (its date, time in and time out), which is left out.
    struct EditedFiling {
        QDateTime date, timeIn, timeOut;
    };
    QString PaidAgainText(const QString& empnum, const QDateTime& timeIn, const QDateTime& timeOut,
                          const QString& payrollDate, const std::optional<EditedFiling>& edited = std::nullopt) const;
};

} // namespace tallora

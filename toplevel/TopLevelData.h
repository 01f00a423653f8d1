#pragma once
#include "core/PeriodRun.h"
#include <memory>
// The commands of the main window's own actions and of the menu password, free of widgets: the
// menu password's check, switch and change, the lock of a report group, and the uploads to
// payroll. The command texts are built by TopLevelActions.h and MenuPassword.h.
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "toplevel/MenuPassword.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tallora {

// The upload of the current period and the log row it leaves.
struct PeriodUpload {
    bool multipleCompany = false;
    QString companyCode, payrollDate, startDate, endDate, userId;
    bool fromPasswordPrompt = false;   // writes a user-log row (when `withUserLogs` is on)
    QString withUserLogs;
    bool withUploadLog = false;        // else an upload-log row
};

// A report group none of whose active employees has a processed row in a period, and how many
// active employees it has.
struct UnprocessedGroup {
    QString code, name;
    int employees = 0;
};

class TopLevelData {
public:
    explicit TopLevelData(Connection& cn) : m_cn(cn) {}
    TopLevelData();   // on the program's connection

    // Asks the server whether `text`, exactly as given, is the menu password.
    MenuPasswordCheck CheckMenuPassword(const QString& text);
    // The requirement switch's stored value, trimmed, as text; none when the row is missing.
    std::optional<QString> MenuSwitchValue();
    // The switch read as a number; a value that is not a number throws DbError ("Type mismatch").
    MenuSwitch ReadMenuSwitch();
    // The switch's row and the password's row, whole, as stored now: what the settings window
    // read, compared whole by the switch and the store below inside their transaction.
    LoadedRow MenuSwitchRow();
    LoadedRow MenuPasswordRow();
    // Turns the switch to its other state ("PROC_TIMEKEEPING_SAVE_MENUSTATUS '<user>'") when its
    // row is still stored as `loaded`; else nothing is written (the result says so).
    RowSaved SwitchMenuPassword(const LoadedRow& loaded, const QString& userId);
    // Stores a new menu password, exactly as typed ("SHAREDSP_SAVE_NEWMENUPASSWORD"), when the
    // password's row is still stored as `loaded`. `refused` runs after that comparison in the same
    // transaction (the checks of the change, the old password's among them): a text from it
    // stores nothing and comes back in `refusal`.
    RowSaved SaveMenuPassword(const LoadedRow& loaded, const QString& password, const QString& userId,
                              const std::function<QString()>& refused, QString* refusal);

    // Locks or unlocks the report group for the payroll date (LockStatement); false, with nothing
    // written, when it is locked or unlocked that way already.
    bool SaveLock(const QString& payrollDate, const QString& reportGroup, const QString& userId, bool lock);
    // The upload, its log row and the period's uploaded mark in one transaction; the number of
    // processed rows moved. With none, nothing is written or marked and 0 comes back. `refusedNow`,
    // when given, is asked first inside it: true leaves everything as it was and gives none.
    std::optional<int> UploadPeriod(const PeriodUpload& upload, const std::function<bool()>& refusedNow = {});
    // The lock of the period's upload across programs and clients (core/PeriodRun.h); not held,
    // with its refusal, while another program or client processes or uploads the payroll date.
    // The holder is noted only once the upload is sure to write (PeriodRunLock::NoteHolder).
    std::unique_ptr<PeriodRunLock> LockPeriodUpload(const QString& payrollDate)
    {
        return std::make_unique<PeriodRunLock>(m_cn, PeriodRunLock::Kind::PeriodUpload, payrollDate, QString(),
                                               PeriodRunLock::Note::Later);
    }
    // Whether the period ("MM/dd/yyyy" dates) has processed rows to upload (of the company,
    // when several are set up): read only, under the upload's lock, before anything is written.
    bool HasProcessedRows(const QString& startDate, const QString& endDate, bool multipleCompany, const QString& company);
    // The report groups (of the company, when several are set up) none of whose active employees
    // has a processed row in the period ("MM/dd/yyyy" dates), with their active employees hired by
    // the period's end, by code: what the upload of the period leaves without anything in
    // payroll. Read only.
    std::vector<UnprocessedGroup> GroupsWithoutProcessedRows(const QString& startDate, const QString& endDate,
                                                             bool multipleCompany, const QString& company);
    // The special payroll's upload for a date: the number of rows it moved, and the employees it
    // left out, each named with why (empty when none).
    struct LateUpload {
        int moved = 0;
        QString refused;
    };
    LateUpload UploadLatePayroll(const QString& date);
    // The pass slips of a period, moved and marked in one transaction; the number moved.
    int UploadPassSlips(const QString& payrollDate, const QString& startDate, const QString& endDate);

private:
    int MovedCount(const QString& text);

    Connection& m_cn;
};

} // namespace tallora

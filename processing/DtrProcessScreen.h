#pragma once
#include "core/PeriodRun.h"
// What the two processing screens share: the regular " Process Daily Time Record" and the
// special payroll's " Process Daily Time Record (Special Payroll)" have the same employee list,
// search, process one, process all with its progress and cancel, print and exit. Each screen
// gives what differs: where its list and its employee's input come from, how the rows are
// saved, whether the upload lock refuses, its print, and its own commands.
// The computation is the DTR engine's; the loads and the saves are ProcessingData's.
#include "platform/ui/FormBuilder.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tallora {

class EmployeeListPanel;
class FlexGrid;

// The screen's name, caption and heights (twips) while it rests and after a run of all employees.
struct DtrProcessShape {
    const char* name;
    const char* caption;
    const char* runName;   // what the period guard names while all employees are processed
    int height;
    int heightAfterRun;
};

class DtrProcessScreen : public QWidget {
    Q_OBJECT
public:
    ~DtrProcessScreen() override;

    // Choosing an employee: loads the employee's schedules, filed overtime and punches and pairs them.
    void mshEmpList_DblClick();
    // The current row moved (keys, a click, the search): chooses the row's employee when another
    // one is chosen, so that Process acts on the row shown.
    void mshEmpList_RowColChange();

    void cmdCompute_Click();
    void cmdProcessAll_Click();
    virtual void cmdPrintDTR_Click() = 0;
    // The chosen employee's processed days and punch pairs, in the details window.
    void cmdDetails_Click();
    void cmdExit_Click();
    // The incremental search: `keyAscii` is the typed character, before it reaches the box.
    void txtSearch_KeyPress(int& keyAscii);

    // The screen's working values, for the details window and for tests.
    QString CurrentEmployee() const { return m_currentEmployee; }
    const DtrEmployeeInput& EmployeeInput() const { return m_input; }
    const DtrResult& LastResult() const { return m_result; }
    QString NightPremiumStartText() const;
    int GracePeriod() const { return m_gracePeriod; }
    bool IsProcessingAll() const { return m_runningAll; }

    FlexGrid* mshEmpList = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblFileValue = nullptr;
    QPushButton* cmdProcessAll = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* cmdDetails = nullptr;
    QPushButton* cmdPrintDTR = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* prbProcess = nullptr;
    QLabel* lblProcessName = nullptr;
    QLabel* lblProcess = nullptr;

protected:
    DtrProcessScreen(const DtrProcessShape& shape, QWidget* parent);

    // The screen's builder, for the frames and commands of its own.
    const FormBuilder& Form() const { return m_form; }
    // The process buttons, made inside the screen's frames.
    void MakeProcessAll(const FormBuilder& frame, TwipsRect r);
    void MakeCompute(const FormBuilder& frame, TwipsRect r);
    void MakeDetails(const FormBuilder& frame, TwipsRect r);
    // The screen's own commands, disabled with the shared ones while a command runs.
    void SetOwnCommands(std::array<QWidget*, 3> commands) { m_ownCommands = commands; }

    // What differs between the screens.
    virtual DtrEmployeeInput LoadInput(const QString& empnum) const = 0;
    // A hint that LoadInput(empnum) follows the save of the current employee, which changes
    // none of it: a database server may answer its reads before the save (process all).
    virtual void PrefetchInput(const QString& empnum) const { Q_UNUSED(empnum); }
    // Saves the employee's processed days. With `confirmLater` (inside process all's
    // transaction), a database server may answer it later: Connection::ConfirmCommits().
    virtual void SaveEmployee(const QString& empnum, const DtrResult& result, bool confirmLater) const = 0;
    // The payroll date and report group whose runs across programs and clients a processing run
    // excludes (core/PeriodRun.h: PeriodRunLock); none for a screen without such a lock.
    struct RunKey {
        QString payrollDate;
        QString reportGroup;
    };
    virtual std::optional<RunKey> RunLockKey() const { return std::nullopt; }
    // The special payroll whose processed days Details shows; none for the regular payroll.
    virtual std::optional<QString> DetailsPayrollDate() const { return std::nullopt; }
    // What a run noted besides its rows, added to the message at its end (forgotten when a run
    // starts).
    virtual void StartRunNotes() {}
    // What a run computes with that another user may have changed since the screen opened (the
    // holidays), read again as each run starts, one employee's or all.
    virtual void ReadRunSettings() {}
    virtual QString DoneNote() const { return {}; }
    // Removes processed rows the screen's sources no longer make (the special payroll's rows
    // whose late filing is gone), as processing all starts, or finds no employee to process.
    virtual void RemoveRowsWithoutSources() const {}
    // Whether processing all goes on past an employee whose save the server refuses (his rows
    // stay as they were; the message at the end names him and why) instead of stopping there.
    virtual bool GoesOnPastRefusedEmployee() const { return false; }
    // Whether the period refuses processing now, read afresh without a message (read again once
    // a run's lock is held: the period may have been uploaded while a question was up and no lock
    // held), and the message that says so (one employee or all).
    virtual bool ProcessingRefusedNow() const { return false; }
    virtual void WarnProcessingRefused(bool all) const { (void)all; }
    // True, after the message, when processing must not start (one employee or all).
    bool RefuseProcessing(bool all) const
    {
        if (!ProcessingRefusedNow()) return false;
        WarnProcessingRefused(all);
        return true;
    }

    static ProcessingData Data();
    // The list, numbered; the columns after the name are hidden.
    void ShowEmployees(const QList<ProcessEmployee>& employees);
    // The engine of this screen: its variant, the screen's grace period and night settings.
    void StartEngine(DtrVariant variant, const QList<DtrHoliday>& holidays, int gracePeriod);
    void ChooseRow(int row);
    // The first row of a list just shown is highlighted: it is the chosen employee, so that
    // Process acts on the row the user sees (none when the list is empty).
    void ChooseFirstRow();
    // Hides the screen (its child window) while the report parameter screen is open; that
    // screen shows it again when it closes.
    void HideForReport();
    // Forgets the chosen employee and what was loaded and computed for him.
    void ForgetEmployee();
    // The chosen employee as a question names him: a line of his number and name.
    QString ChosenEmployeeLine() const;
    // The period's line of a question (RunPeriodText), "" for none.
    static QString PeriodLine(const QString& period);
    bool CommandRuns() const;
    QList<QString> ListedEmployees() const;
    const DtrEngine* Engine() const { return m_engine.get(); }
    // Takes the lock of the screen's payroll date and group (RunLockKey); false, after the
    // message, when another program or client holds it. The message ends with `refused` when
    // given (what was not done), else with the processing's own ending. A lock held for a moment
    // only (a delete) notes no holder: it writes nothing of its own.
    bool TakeRunLock(std::optional<PeriodRunLock>& lock, const QString& refused = QString(),
                     PeriodRunLock::Note note = PeriodRunLock::Note::Now) const;
    // TakeRunLock for a run that processes; false, after the message, when another program
    // holds the lock or, read again under it, the period now refuses processing (the lock is then
    // let go, and `alsoLetGo` with it, before the message).
    // With `asked` (the period a question named, RunPeriodText), false as well, after the message,
    // when the period read again under the lock is another one.
    bool TakeRunLockToProcess(std::optional<PeriodRunLock>& lock, bool all, std::optional<PeriodRun>* alsoLetGo = nullptr,
                              const QString& asked = QString()) const;
    // The period a run acts on, as its question names it, read as it is now (a program left open
    // across a new period acts on the new one); empty for none.
    virtual QString RunPeriodText() const { return {}; }

private:
    // Computes and saves the current employee; false on a failure, whose message is shown, or
    // given in `failure` when the caller asks for it.
    bool ProcessCurrentEmployee(QString* failure = nullptr);
    void ComputeCurrentEmployee();
    bool SaveCurrentEmployee(QString* failure, bool confirmLater);
    static QString NotSavedText(const QString& empnum, const std::exception& e);
    QString CurrentEmployeeName() const;
    // "Processing done!", or the rows skipped since the command began.
    void ShowDone();
    void ShowProgressArea(bool show, int restingHeight);
    // What is hidden and shown again: the child window in the main window, else the screen.
    QWidget* Frame();

    DtrProcessShape m_shape;
    FormBuilder m_form;
    std::array<QWidget*, 3> m_ownCommands{};
    EmployeeListPanel* m_list = nullptr;
    std::unique_ptr<DtrContext> m_context;
    std::unique_ptr<DtrEngine> m_engine;
    DtrEmployeeInput m_input;
    DtrResult m_result;
    QString m_currentEmployee;
    QString m_inputPeriod;   // the period (RunPeriodText) `m_input` was read for
    int m_gracePeriod = 0;
    QString m_nightPremiumStart;
    bool m_cancel = false;
    bool m_cancelAsked = false;   // Cancel was clicked: the run asks at its next employee
    bool m_runningAll = false;
    bool m_choosingRow = false;
    QList<SkippedRow> m_skipped;   // of the command that runs
    QStringList m_refused;         // the employees whose saves a run went past, and why
};

} // namespace tallora

// The rule every save and upload of the program keeps, road by road, on the demo: a save with
// nothing edited leaves every table as it was; one change writes that row alone; a save made
// after a second client changed the same rows writes nothing and says why, and the second
// client's change stays. The demo is on a file, so that a second client can open it (or on
// PostgreSQL, with TALLORA_TEST_ENGINE=postgres).
//
// Every screen of the dispatcher's table is named in kRoads below: the road driven here, or the
// test that drives its two clients, or why it has none (no button that saves, deletes, posts or
// corrects a row shown). A screen added to the table without an entry fails
// EveryScreenOfTheDispatchersTableHasItsRoad.
//
// The roads driven here (the table in the first test): the two exemption lists (Exempted to
// Log, Without Holiday Privilege), the weekly fixed schedule, holidays, department cut-offs,
// shifts, User Settings, DTR computer names, pass slips, undertime exemptions, a reopened
// payroll period and Import DTR's upload to the log sheet.
//   - Holidays, cut-offs, shifts, DTR computer names and pass slips save one row by its key:
//     the stored row is compared whole with the row the screen loaded, and another user's
//     change of any of its fields refuses the save, naming the fields.
//   - User Settings: one tick changed writes that right alone; a save over another user's
//     change of the user's rights is refused (tests/mainwindow/UserSettingsTest.cpp holds the
//     access row and the menu).
//   - Undertime exemptions: a change of a period another user deleted or changed since the
//     list was loaded is refused.
//   - The reopened payroll period: its one change also rewrites, by design, the work table of
//     the period's days and every department's cut-off; a save after another user changed the
//     period is refused (its stored row compared whole inside the save's transaction), saying
//     so, and the screen shows the periods as stored.
//   - The import's upload: a preview whose punches are all in the log sheet writes nothing;
//     one refreshed after the clocks gave a punch writes that punch; a preview older than
//     another user's deletion of it writes nothing and names it (the Refresh stages what the
//     clocks gave, as every import does).
#include "core/CommandTable.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmExemptedToLog.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "periods/frmWithoutHolidayPrivilege.h"
#include "platform/db/LoadedRows.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/FlexGrid.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "punchlogs/ImportDtrData.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmImportDTREntry.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/LogFilingsData.h"
#include "punchlogs/frmPassSlip.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmShiftSchedules.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/mainwindow/DemoSaveFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TableDump.h"
#include "tests/support/WhileAsked.h"
#include "toplevel/frmMenuPasswordSetting.h"
#include "toplevel/frmUserSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QSet<QString> kRoadUserLog{QStringLiteral("tbtUserLogs")};

// Each screen of the dispatcher's table, and where its two-client road is driven (or why it
// has none).
const std::map<QString, const char*> kRoads = {
    {"frmExemptedToLog", "here"},
    {"frmWithoutHolidayPrivilege", "here"},
    {"frmBuildFixedSchedule", "here (its Copy, an action over a range: TheWeeklyCopyKeepsWhatAnotherUserChangedWhileItsQuestionWasOpen)"},
    {"frmHolidays", "here"},
    {"frmDepartmentCutOff", "here (posting: tests/mainwindow/EntrySaveRuleTest.cpp's posted days)"},
    {"frmShiftSchedules", "here"},
    {"frmUserSettings", "here"},
    {"frmDTRComputerName", "here"},
    {"frmPassSlip", "here"},
    {"frmPayrollPeriod", "here"},
    {"frmUndertimeExemption", "here"},
    {"frmImportDTR", "here (the upload and the preview's corrections and deletions)"},
    {"frmMultipleScheduleEntry", "tests/mainwindow/EntrySaveRuleTest.cpp"},
    {"frmOvertimeEntry", "tests/mainwindow/EntrySaveRuleTest.cpp"},
    {"frmLateScheduleEntry", "tests/mainwindow/EntrySaveRuleTest.cpp"},
    {"frmLateOvertimeEntry", "tests/mainwindow/EntrySaveRuleTest.cpp"},
    {"frmScheduleENtryTabular_New", "tests/scheduleentry/ScheduleGridKeepsDaysTest.cpp"},
    {"frmOutbaseDTR", "here"},
    {"frmProcessDTR", "here"},
    {"frmUploadToPayrollIndividual", "here"},
    {"frmFixedScheduleMultiple", "tests/shifts/SchoolYearSaveTest.cpp (its Save; its Copy writes the timetable over a range by design)"},
    {"frmBatchUpdateSchedule", "none: Batch Update writes a range by design"},
    {"frmRetrieveSchedule", "none: Retrieve Prev. Month writes a range by design"},
    {"frmProcessLateOT", "none: processing rewrites its work table from the stored rows"},
    {"frmRegisterFingerPrint", "none: a capture replaces the finger's template"},
    {"frmMenuPasswordSetting", "here (the switch and the password's store)"},
    {"frmDTR", "none: an inquiry"},
    {"frmReportDate", "none: a report's dates"},
    {"frmSelectCompany", "none: a choice of the company worked in"},
};

class EverySaveRoad : public test::DemoSaveTest {
protected:

    // One road: the screen opened with rows shown; a save with nothing edited; one row changed
    // and saved (the table it writes comes back); a change of the same row by the second
    // client; the screen's change of that row saved after it (the message is expected there).
    // That last save writes nothing: the other user's change stays.
    struct Road {
        const char* name;
        std::function<void()> open;
        std::function<void()> saveUnchanged;
        std::function<QString()> changeOneAndSave;
        std::function<QString()> otherClientsChange;
        std::function<void()> saveOverIt;
        // Tables the one change rewrites besides its row, by design (none but for the payroll
        // period: its days' work table and every department's cut-off).
        QSet<QString> rewrittenByDesign = {};
    };

    QString ActiveEmployeeNotIn(const QString& table)
    {
        return Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND Empnum NOT IN "
                                     "(SELECT Empnum FROM %1) ORDER BY Empnum LIMIT 1")
                          .arg(table));
    }

    // An exemption list: Add picks an employee the list lacks.
    template <class Screen> Road ExemptionList(const char* name, const QString& table)
    {
        auto screen = std::make_shared<QPointer<Screen>>();
        auto other = std::make_shared<QString>();
        const auto add = [this, screen](const QString& empnum) {
            Fenwood::ScriptedChooser lists;
            lists.Pick(empnum);
            (*screen)->cmdAdd_Click();
        };
        return {name,
                [this, screen] {
                    *screen = Open<Screen>();
                    opened << screen->data();
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, screen, table, add] {
                    add(ActiveEmployeeNotIn(table));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
                    (*screen)->cmdSave_Click();
                    return table;
                },
                [this, table, other] {
                    *other = ActiveEmployeeNotIn(table);
                    return QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('%2')").arg(table, *other);
                },
                [this, screen, other, add] {
                    add(*other);
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect(StaleRowsText({*other}), vbNo, vbYesNo + vbExclamation, "Warning!");
                    (*screen)->cmdSave_Click();
                    return QString();
                }};
    }

    // The weekly fixed schedule: the first listed employee's Monday.
    Road WeeklySchedule()
    {
        auto screen = std::make_shared<QPointer<frmBuildFixedSchedule>>();
        const auto setMonday = [this, screen](const QString& code) {
            frmBuildFixedSchedule* f = *screen;
            f->cmdEdit_Click();
            f->txtFileValue[1]->setFocus();
            f->txtFileValue[1]->selectAll();
            QTest::keyClicks(f->txtFileValue[1], code);
            f->lblDescription[1]->setText(Ctx().gListProvider->objShift().GetItem(code));
        };
        const auto otherCode = [this, screen] {
            return Scalar(QStringLiteral("SELECT Code FROM tbcShifts WHERE Code <> '%1' "
                                         "ORDER BY Code LIMIT 1")
                              .arg((*screen)->txtFileValue[1]->text()));
        };
        return {"weekly fixed schedule",
                [this, screen] {
                    // the report group of an employee with a week (the demo selects by report group)
                    Ctx().gReportGroupCode = Scalar(QStringLiteral(
                        "SELECT m.ReportGroupCode FROM tbtFixedSchedule f JOIN tbcMaster m ON m.Empnum = f.Empnum "
                        "ORDER BY m.Lastname, m.Firstname, m.Empnum LIMIT 1"));
                    Ctx().gPayrollSetup().PayrollSetup();
                    auto* f = Open<frmBuildFixedSchedule>();
                    *screen = f;
                    opened << f;
                    ASSERT_GT(f->mshlist->Rows(), 1);
                    f->mshlist->setRow(1);
                    f->mshlist_DblClick();
                    EXPECT_FALSE(f->txtEmpnum->text().isEmpty());
                },
                [this, screen] {
                    (*screen)->cmdEdit_Click();
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, screen, setMonday, otherCode] {
                    setMonday(otherCode());
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Data has been successfully saved.");
                    (*screen)->cmdSave_Click();
                    return QStringLiteral("tbtFixedSchedule");
                },
                [this, screen, otherCode] {
                    return QStringLiteral("UPDATE tbtFixedSchedule SET ShiftCode = '%1' WHERE Empnum = '%2' AND DayNum = 2")
                        .arg(otherCode(), (*screen)->txtEmpnum->text());
                },
                [this, screen, setMonday, otherCode] {
                    setMonday(otherCode());
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect(StaleRowsText({"Monday"}), vbNo, vbYesNo + vbExclamation, "Warning!");
                    (*screen)->cmdSave_Click();
                    return QString();
                }};
    }

    // Holidays: the first listed holiday's description; another user makes that holiday a special
    // one on the next day meanwhile.
    Road Holidays()
    {
        auto screen = std::make_shared<QPointer<frmHolidays>>();
        const auto editFirst = [screen](const QString& more) {
            frmHolidays* f = *screen;
            f->mshFileValue->setRow(1);
            f->mshFileValue_EnterCell();   // as the click on the row does
            f->txtFileValue[1]->setFocus();
            f->txtFileValue[1]->end(false);
            QTest::keyClicks(f->txtFileValue[1], more);
            return f;
        };
        return {"holidays",
                [this, screen] {
                    *screen = Open<frmHolidays>();
                    opened << screen->data();
                    ASSERT_GT((*screen)->mshFileValue->Rows(), 1);
                    (*screen)->mshFileValue->setRow(1);
                    (*screen)->mshFileValue_EnterCell();
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdFileValue_Click(3);
                },
                [this, editFirst] {
                    frmHolidays* f = editFirst(QStringLiteral(" A"));
                    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbYesNo + vbQuestion, "Warning!");
                    msgs.Expect("Holiday record has been successfully saved.", vbOK, vbInformation);
                    f->cmdFileValue_Click(3);
                    return QStringLiteral("tbcHoliday");
                },
                [screen] {
                    return QStringLiteral("UPDATE tbcHoliday SET HolidayType = CASE WHEN HolidayType = '1' THEN '0' ELSE '1' END, "
                                          "HolidayDate = DateAdd(day, 1, HolidayDate) WHERE Code = '%1'")
                        .arg((*screen)->mshFileValue->TextMatrix(1, 0));
                },
                [this, editFirst] {
                    frmHolidays* f = editFirst(QStringLiteral(" B"));
                    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
                    msgs.Expect("Nothing was saved: another user changed this holiday since it was shown (Date, Holiday Type).\n"
                                "The list shows the holidays as stored now.",
                                vbOK, vbExclamation);
                    f->cmdFileValue_Click(3);
                    return QString();
                }};
    }

    // Shifts: the first listed shift's description; another user changes that shift's time out and
    // working hours meanwhile.
    Road Shifts()
    {
        auto screen = std::make_shared<QPointer<frmShiftSchedules>>();
        return {"shifts",
                [this, screen] {
                    auto* f = Open<frmShiftSchedules>();
                    *screen = f;
                    opened << f;
                    f->Form_Activate();
                    ASSERT_GT(f->mshPeriodList->Rows(), 1);
                    f->mshPeriodList->setRow(1);
                    f->mshPeriodList_Click();
                },
                [this, screen] {
                    (*screen)->cmdEdit_Click();
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, screen] {
                    frmShiftSchedules* f = *screen;
                    f->txtDescription->setFocus();
                    f->txtDescription->end(false);
                    QTest::keyClicks(f->txtDescription, QStringLiteral(" A"));
                    msgs.Expect("Shift Details was successfully saved.", vbOK, vbInformation);
                    f->cmdSave_Click();
                    return QStringLiteral("tbcShifts");
                },
                [screen] {
                    return QStringLiteral("UPDATE tbcShifts SET OutHH = OutHH + 1, WorkingHrs = WorkingHrs + 1 WHERE Code = '%1'")
                        .arg((*screen)->mshPeriodList->TextMatrix(1, 0).trimmed());
                },
                [this, screen] {
                    frmShiftSchedules* f = *screen;
                    f->mshPeriodList->setRow(1);
                    f->mshPeriodList_Click();
                    f->cmdEdit_Click();
                    QTest::keyClicks(f->txtDescription, QStringLiteral(" B"));
                    msgs.Expect("Nothing was saved: another user changed this shift since it was shown (Time Out, Working "
                                "Hours).\nThe list shows the shifts as stored now.",
                                vbOK, vbExclamation);
                    f->cmdSave_Click();
                    return QString();
                }};
    }

    // User Settings: the timekeeper's Process DTR right; the stale screen follows his Import DTR
    // right revoked by another user. His access row holds both right codes, so that the row
    // shown unchanged is valid to save.
    Road UserSettings()
    {
        auto screen = std::make_shared<QPointer<frmUserSettings>>();
        auto user = std::make_shared<QString>();
        const auto rowOf = [screen](const char* code) {
            FlexGrid* activities = (*screen)->mshlist[2];
            for (int r = 1; r < activities->Rows(); ++r)
                if (activities->TextMatrix(r, 2) == QLatin1String(code)) return r;
            return -1;
        };
        // the access row shown and Edit, then a click on the tick of Process DTR
        const auto editAndTickProcess = [screen, rowOf] {
            frmUserSettings* f = *screen;
            f->mshDepartment->setRow(1);
            f->mshDepartment_Click();
            f->cmdEdit_Click();
            FlexGrid* activities = f->mshlist[2];
            ASSERT_GT(rowOf("keyProcessDTR"), 0);
            activities->setRow(rowOf("keyProcessDTR"));
            activities->setCol(0);
            f->mshlist_Click(2);
        };
        return {"User Settings",
                [this, screen, user] {
                    *user = Scalar(QStringLiteral("SELECT EmployeeID FROM tbPasswordMain WHERE EmployeeID <> 'ADMIN' "
                                                  "ORDER BY EmployeeID LIMIT 1"));
                    auto* f = Open<frmUserSettings>();
                    *screen = f;
                    opened << f;
                    for (int r = 1; r < f->mshFileValue->Rows(); ++r)
                        if (f->mshFileValue->TextMatrix(r, 0) == *user) f->mshFileValue->setRow(r);
                    f->PickUser();
                    ASSERT_EQ(f->txtEntry[0]->text(), *user);
                    f->mshDepartment->setRow(1);
                    f->mshDepartment_Click();
                    f->cmdEdit_Click();
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, screen, editAndTickProcess] {
                    editAndTickProcess();
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation + vbOKOnly, ApplicationTitle());
                    (*screen)->cmdSave_Click();
                    return QStringLiteral("tbTimekeepingUserRights");
                },
                [user] {
                    return QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '0' WHERE UserID = '%1' "
                                          "AND Code = 'keyImportDTR'")
                        .arg(*user);
                },
                [this, screen, editAndTickProcess, rowOf] {
                    editAndTickProcess();
                    const QString import = (*screen)->mshlist[2]->TextMatrix(rowOf("keyImportDTR"), 3).trimmed();
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect(QStringLiteral("Nothing has been saved: another user changed the rights of this user after "
                                               "they were shown here:\n%1: revoked since\n\nShow the stored rights now? "
                                               "What you changed here is then dropped.")
                                    .arg(import),
                                vbNo, vbYesNo + vbExclamation, ApplicationTitle());
                    (*screen)->cmdSave_Click();
                    return QString();
                }};
    }

    // DTR computer names: the first listed computer's Save As name; another user renames it
    // meanwhile.
    Road DTRComputerName()
    {
        auto screen = std::make_shared<QPointer<frmDTRComputerName>>();
        const auto showFirst = [screen] {
            (*screen)->mshlist->setRow(1);
            (*screen)->mshlist_Click();
        };
        const auto editFirst = [screen, showFirst](const QString& more) {
            frmDTRComputerName* f = *screen;
            showFirst();
            f->txtSaveAs->setFocus();
            f->txtSaveAs->end(false);
            QTest::keyClicks(f->txtSaveAs, more);
            return f;
        };
        return {"DTR computer name",
                [this, screen, showFirst] {
                    *screen = Open<frmDTRComputerName>();
                    opened << screen->data();
                    showFirst();
                    ASSERT_FALSE((*screen)->txtComputerName->text().isEmpty());
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, editFirst] {
                    frmDTRComputerName* f = editFirst(QStringLiteral(" a"));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
                    f->cmdSave_Click();
                    return QStringLiteral("tbcComputerName");
                },
                [screen] {
                    return QStringLiteral("UPDATE tbcComputerName SET SaveAs = 'THEIRS' WHERE ComputerName = '%1'")
                        .arg((*screen)->mshlist->TextMatrix(1, 0));
                },
                [this, editFirst] {
                    frmDTRComputerName* f = editFirst(QStringLiteral(" b"));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Nothing was saved: another user changed this computer name since it was shown (Save As).", vbOK,
                                vbExclamation);
                    f->cmdSave_Click();
                    return QString();
                }};
    }

    // Pass slips: the first listed slip's purpose, corrected through Edit; another user changes its
    // destination meanwhile.
    Road PassSlip()
    {
        auto screen = std::make_shared<QPointer<frmPassSlip>>();
        const auto editFirst = [screen] {
            frmPassSlip* f = *screen;
            f->mshlist->setRow(1);
            f->mshlist_Click();
            f->cmdEdit_Click();
        };
        const auto editFirstAndSave = [this, screen, editFirst](const QString& more) {
            frmPassSlip* f = *screen;
            editFirst();
            f->txtPurpose->setFocus();
            f->txtPurpose->end(false);
            QTest::keyClicks(f->txtPurpose, more);
            msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
            msgs.Expect("Data has been successfully updated.", vbOK, vbInformation);
            f->cmdSave_Click();
            return QStringLiteral("tbtPassSlip");
        };
        return {"pass slip",
                [this, screen, editFirst] {
                    // the report group of an employee with a slip (the demo selects by report group)
                    Ctx().gReportGroupCode = Scalar(QStringLiteral(
                        "SELECT m.ReportGroupCode FROM tbtPassSlip p JOIN tbcMaster m ON m.Empnum = p.Empnum "
                        "ORDER BY p.Empnum LIMIT 1"));
                    Ctx().gPayrollSetup().PayrollSetup();
                    *screen = Open<frmPassSlip>();
                    opened << screen->data();
                    ASSERT_FALSE((*screen)->mshlist->TextMatrix(1, 2).isEmpty());
                    editFirst();
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [editFirstAndSave] { return editFirstAndSave(QStringLiteral(" A")); },
                [screen] {
                    return QStringLiteral("UPDATE tbtPassSlip SET Destination = 'Changed by another user' "
                                          "WHERE Empnum = '%1' AND Purpose = '%2'")
                        .arg((*screen)->txtEmpnum->text(), (*screen)->txtPurpose->text());
                },
                [this, screen, editFirst] {
                    frmPassSlip* f = *screen;
                    editFirst();
                    f->txtPurpose->setFocus();
                    f->txtPurpose->end(false);
                    QTest::keyClicks(f->txtPurpose, QStringLiteral(" B"));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Nothing was saved: another user changed this pass slip since it was shown (Destination).", vbOK,
                                vbExclamation);
                    f->cmdSave_Click();
                    return QString();
                }};
    }

    // The payroll period: the current period (not yet uploaded) reopened, its end date. The stale
    // screen's period was changed by another user: it now collides with the one saved here.
    Road PayrollPeriods()
    {
        auto screen = std::make_shared<QPointer<frmPayrollPeriod>>();
        const auto reopenCurrent = [screen] {
            frmPayrollPeriod* f = *screen;
            f->mshlist->setRow(1);   // the latest period first
            f->mshlist_Click();
            f->cmdEdit_Click();
            EXPECT_TRUE(f->EditMode());
        };
        const auto endADayEarlier = [screen, reopenCurrent] {
            reopenCurrent();
            (*screen)->dtpNewEndDate->setValue((*screen)->dtpNewEndDate->Date().addDays(-1));
        };
        Road road{"payroll period",
                  [this, screen, reopenCurrent] {
                      *screen = Open<frmPayrollPeriod>();
                      opened << screen->data();
                      reopenCurrent();
                  },
                  [this, screen] {
                      msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                      (*screen)->cmdSave_Click();
                  },
                  [this, screen, endADayEarlier] {
                      endADayEarlier();
                      msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, ApplicationTitle());
                      (*screen)->cmdSave_Click();
                      return QStringLiteral("tbcPayrollPeriod");
                  },
                  [screen] {
                      return QStringLiteral("UPDATE tbcPayrollPeriod SET PeriodEnd = '%1 00:00:00' WHERE IsCurrent = '1'")
                          .arg((*screen)->dtpNewEndDate->Date().addDays(-2).toString(Qt::ISODate));
                  },
                  [this, screen, endADayEarlier] {
                      endADayEarlier();
                      msgs.Expect("Another user has saved a payroll period since the list was shown.\nData has NOT been "
                                  "saved. The periods are shown as they are stored now.",
                                  vbOK, vbInformation, " Message ");
                      (*screen)->cmdSave_Click();
                      return QString();
                  }};
        road.rewrittenByDesign = {QStringLiteral("tmpPayrollPeriod"), QStringLiteral("tbcDepartmentCutOff")};
        return road;
    }

    // Undertime exemption: the first listed period's remarks; another user changes its remarks
    // meanwhile.
    Road UndertimeExemption()
    {
        auto screen = std::make_shared<QPointer<frmUndertimeExemption>>();
        const auto editFirst = [screen](const QString& more) {
            frmUndertimeExemption* f = *screen;
            f->mshlist->setRow(1);
            f->mshlist_Click();
            f->cmdEdit_Click();
            if (more.isEmpty()) return;
            f->txtRemarks->setFocus();
            f->txtRemarks->end(false);
            QTest::keyClicks(f->txtRemarks, more);
        };
        return {"undertime exemption",
                [this, screen, editFirst] {
                    *screen = Open<frmUndertimeExemption>();
                    opened << screen->data();
                    editFirst(QString());
                    ASSERT_FALSE((*screen)->txtRemarks->text().isEmpty());
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdSave_Click();
                },
                [this, screen, editFirst] {
                    editFirst(QStringLiteral(" A"));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
                    (*screen)->cmdSave_Click();
                    return QStringLiteral("tbtUndertimeExemption");
                },
                [screen] {
                    return QStringLiteral("UPDATE tbtUndertimeExemption SET Remarks = 'Theirs' WHERE Remarks = '%1'")
                        .arg((*screen)->txtRemarks->text());
                },
                [this, screen, editFirst] {
                    editFirst(QStringLiteral(" B"));
                    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
                    msgs.Expect("Nothing was saved: another user changed this period since it was shown (Remarks).\n"
                                "The list shows the periods as stored now.",
                                vbOK, vbExclamation, "Message");
                    (*screen)->cmdSave_Click();
                    return QString();
                }};
    }

    // Department Cut-off: the first department with a cut-off of its own, its end date.
    Road DepartmentCutOff()
    {
        auto screen = std::make_shared<QPointer<frmDepartmentCutOff>>();
        const auto endADayEarlierAndSave = [this, screen] {
            frmDepartmentCutOff* f = *screen;
            f->dtpEndDate->setValue(f->dtpEndDate->Date().addDays(-1));
            msgs.ExpectStartingWith("Are you sure you want to save the new cutoff?", vbYes, vbYesNo + vbQuestion);
            msgs.Expect("New cutoff has been successfully saved.", vbOK, vbInformation);
            f->cmdButton_Click(0);
            return QStringLiteral("tbcDepartmentCutOff");
        };
        auto department = std::make_shared<QString>();
        return {"department cut-off",
                [this, screen, department] {
                    *department = Scalar(QStringLiteral("SELECT DepartmentCode FROM tbcDepartmentCutOff "
                                                        "WHERE SectionCode = '' ORDER BY DepartmentCode LIMIT 1"));
                    ASSERT_FALSE(department->isEmpty());
                    Ctx().gUserDepartments = *department;   // the user's own list holds it
                    *screen = Open<frmDepartmentCutOff>();
                    opened << screen->data();
                    Fenwood::ScriptedChooser lists;
                    lists.Pick(*department);
                    (*screen)->cmdShowList_Click(2);
                    EXPECT_EQ((*screen)->txtFileValue[2]->text(), *department);
                },
                [this, screen] {
                    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                    (*screen)->cmdButton_Click(0);
                },
                endADayEarlierAndSave,
                [department] {
                    return QStringLiteral("UPDATE tbcDepartmentCutOff SET EndDate = StartDate "
                                          "WHERE DepartmentCode = '%1' AND SectionCode = ''")
                        .arg(*department);
                },
                [this, screen] {
                    frmDepartmentCutOff* f = *screen;
                    f->dtpEndDate->setValue(f->dtpEndDate->Date().addDays(-1));
                    msgs.ExpectStartingWith("Are you sure you want to save the new cutoff?", vbYes, vbYesNo + vbQuestion);
                    msgs.Expect("Nothing was saved: another user changed this cut-off since it was shown (End Date).\n"
                                "The stored cut-off is shown now.",
                                vbOK, vbExclamation);
                    f->cmdButton_Click(0);
                    return QString();
                }};
    }

    // Import DTR's "Upload to Log Sheet": a preview whose punches the log sheet holds already
    // uploads nothing; a punch the clocks gave since, shown by Refresh, is the one row written; a
    // preview older than another user's deletion of that punch uploads nothing and names it.
    Road ImportUpload()
    {
        auto screen = std::make_shared<QPointer<frmImportDTR>>();
        auto punch = std::make_shared<QDateTime>();
        auto machine = std::make_shared<QString>();
        const auto refresh = [this, screen] {
            msgs.Answer(vbOK);   // the count of the punches previewed
            (*screen)->cmdRefresh_Click();
            ASSERT_TRUE((*screen)->cmdUpdate->isEnabled());
        };
        Road road{"import upload",
                  [this, screen, punch, machine, refresh] {
                      *screen = Open<frmImportDTR>();
                      msgs.Answer(vbOK);
                      (*screen)->cmdImport_Click();
                      msgs.Expect("Uploading has been successfully completed.");
                      (*screen)->cmdUpdate_Click();
                      refresh();   // the preview again, every punch of it in the log sheet
                      // a punch the clocks give after the preview was loaded
                      *machine = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE EmployeeStatusCode = '1' "
                                                       "AND coalesce(MachineNum, '') <> '' ORDER BY Empnum LIMIT 1"));
                      *punch = QDateTime((*screen)->dtpRange[0]->Date(), QTime(23, 58));
                      Sql(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction) VALUES ('%1', '%2', 'X')")
                              .arg(*machine, punch->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
                  },
                  [this, screen] {
                      msgs.Expect("Nothing to upload: every punch of the preview is already in the log sheet.", vbOK,
                                  vbInformation + vbOKOnly);
                      (*screen)->cmdUpdate_Click();
                  },
                  [this, screen, refresh] {
                      refresh();
                      msgs.Expect("Uploading has been successfully completed.");
                      (*screen)->cmdUpdate_Click();
                      refresh();   // loaded again: the preview the other user's change makes stale
                      return QStringLiteral("tbtLogSheet");
                  },
                  [punch, machine] {
                      return ImportDtrData::DeleteLogCommand(*machine, *punch, QStringLiteral("X"), QStringLiteral("OTHER"));
                  },
                  [this, screen, punch, machine] {
                      msgs.Expect(QStringLiteral("Nothing was uploaded: another user deleted or corrected these punches after "
                                                 "the preview was loaded:\r\nMach. No. %1: %2 11:58 PM X\r\n"
                                                 "Do you want to refresh the preview?")
                                      .arg(*machine, punch->toString(QStringLiteral("MM/dd/yyyy"))),
                                  vbNo, vbExclamation + vbYesNo);
                      (*screen)->cmdUpdate_Click();
                      return QString();
                  }};
        // the Refresh stages the punch the clocks gave, as every import does
        road.rewrittenByDesign = {QStringLiteral("tbtHandpunch")};
        return road;
    }

    // Every road of `roads` driven as the first test drives its own: nothing edited, one change,
    // the second client's change, the stale save (which writes nothing at all). Each road is
    // driven to its end whatever the roads before it did: a road that fails (an expectation, a
    // message box nobody expected, an error) is named, and the next one is driven all the same.
    void DriveRoads(const std::vector<Road>& roads, Connection& other)
    {
        QStringList failed;
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            const int failuresBefore = FailureCount();
            try {
                DriveRoad(road, other);
            } catch (const UnexpectedMessageBox& e) {
                ADD_FAILURE() << "a message box no step expected: " << e.What().toStdString();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "an error: " << e.what();
            }
            // (answers a failed road never reached must not answer the next road's boxes)
            msgs.DropPending();
            if (FailureCount() != failuresBefore) failed << QString::fromLatin1(road.name);
        }
        EXPECT_TRUE(failed.isEmpty()) << "roads that failed: " << failed.join(QStringLiteral(", ")).toStdString();
    }
    // The failures the running test has recorded so far.
    static int FailureCount()
    {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failures = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            if (result->GetTestPartResult(i).failed()) ++failures;
        return failures;
    }
    void DriveRoad(const Road& road, Connection& other)
    {
        {
            const qsizetype boxFailures = msgs.Failures.size();
            road.open();

            auto before = test::DumpTables(db);
            road.saveUnchanged();
            test::ExpectSameTables(before, test::DumpTables(db), kRoadUserLog);

            before = test::DumpTables(db);
            const QString table = road.changeOneAndSave();
            const auto after = test::DumpTables(db);
            test::ExpectSameTables(before, after, kRoadUserLog + road.rewrittenByDesign + QSet<QString>{table});
            EXPECT_EQ(test::RowsAdded(before, after, table.toLower()).size(), 1);
            EXPECT_LE(test::RowsRemoved(before, after, table.toLower()).size(), 1);

            other.Execute(road.otherClientsChange());
            before = test::DumpTables(db);
            road.saveOverIt();
            test::ExpectSameTables(before, test::DumpTables(db), kRoadUserLog);
            EXPECT_EQ(msgs.Failures.size(), boxFailures) << msgs.Failures.join('\n').toStdString();
        }
    }

    // Import DTR's preview, imported and uploaded, then read again (every punch of it in the log
    // sheet), as the user has it before correcting a punch.
    frmImportDTR* OpenUploadedPreview()
    {
        CloseCorrection();
        Screens().Unload<frmImportDTR>();   // another road's preview
        auto* f = Open<frmImportDTR>();
        msgs.Answer(vbOK);   // the count of the punches previewed
        f->cmdImport_Click();
        msgs.Answer(vbOK);   // uploaded, or nothing to upload after another road
        f->cmdUpdate_Click();
        msgs.Answer(vbOK);
        f->cmdRefresh_Click();
        return f;
    }
    // The preview's first punch of an employee (not of a number no employee carries).
    static int FirstEmployeesPunch(frmImportDTR* f)
    {
        for (int r = 1; r < f->mshPreview->Rows(); ++r)
            if (f->mshPreview->TextMatrix(r, 2) != QLatin1String("UNKNOWN") && !f->mshPreview->TextMatrix(r, 1).isEmpty())
                return r;
        return -1;
    }
    // The correction dialog closed, what it holds dropped.
    void CloseCorrection()
    {
        if (auto* d = Screens().Find<frmImportDTREntry>()) d->MarkSaved();
        Screens().Unload<frmImportDTREntry>();
    }
    // The correction dialog opened on the preview's row (View/Edit).
    frmImportDTREntry* EditPunch(frmImportDTR* f, int row)
    {
        f->mshPreview->setRow(row);
        f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
        auto* d = Screens().Find<frmImportDTREntry>();
        if (d) opened << d;
        return d;
    }
    // The dialog's punch moved by a second and saved; `then` is the message after the question.
    // `saved`: the save's message is its success, and the preview is read again after it (its
    // count answered); else the refusal, with an exclamation.
    void MoveBySecondAndSave(frmImportDTREntry* d, const QString& then, bool saved)
    {
        const int second = d->Values().OldTransTime.time().second();
        d->cmbSec->setCurrentText(QStringLiteral("%1").arg(second == 7 ? 8 : 7, 2, 10, QLatin1Char('0')));
        msgs.ExpectStartingWith("Are you sure you want to save changes?", vbYes, vbQuestion + vbYesNo);
        msgs.Expect(then, vbOK, saved ? vbInformation + vbOKOnly : vbExclamation + vbOKOnly);
        if (saved) msgs.Answer(vbOK);
        d->cmdSave_Click();
    }
    // The second user's own correction of the punch, ten minutes later, from his preview.
    static QString TheirCorrection(const ImportDtrEntryValues& shown)
    {
        const QTime was = shown.OldTransTime.time();
        const QTime moved = was.addSecs(was.hour() < 23 ? 600 : -600);
        AlteredLogEntry e;
        e.number = shown.MachineNum;
        e.date = shown.OldTransDate;
        e.hour = moved.toString(QStringLiteral("HH"));
        e.minute = moved.toString(QStringLiteral("mm"));
        e.second = moved.toString(QStringLiteral("ss"));
        e.punchType = shown.OldPunchType.left(1);
        e.user = QStringLiteral("OTHER");
        e.oldDate = shown.OldTransDate;
        e.oldTime = was;
        e.oldPunchType = shown.OldPunchType;
        e.mode = QStringLiteral("1");
        return ImportDtrData::EntryLogCommand(e);
    }
    static QString EmployeeOf(const ImportDtrEntryValues& shown) { return shown.Employee.section(QStringLiteral(" - "), 0, 0); }
    static QString NoLongerOnFileText(const ImportDtrEntryValues& shown)
    {
        return QStringLiteral("The %1 punch of %2 at %3 is no longer on file: another user changed or deleted it. Nothing was saved.")
            .arg(shown.OldPunchType.left(1), EmployeeOf(shown), shown.OldTransTime.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    }
    static QString NothingDeletedText(const ImportDtrEntryValues& shown)
    {
        return QStringLiteral("No %1 punch of %2 at %3 is on file; nothing was deleted.")
            .arg(shown.OldPunchType.left(1), EmployeeOf(shown), shown.OldTransTime.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    }
    // The punch a deletion from the preview's row would remove, as the row shows it.
    ImportDtrEntryValues ShownPunch(frmImportDTR* f, int row)
    {
        frmImportDTREntry* d = EditPunch(f, row);
        if (!d) return {};
        const ImportDtrEntryValues shown = d->Values();
        CloseCorrection();
        return shown;
    }

    // The tables a correction or deletion from the preview writes besides the row counted: its
    // journal row, the staged punches (read again by the refresh after it) and the clocks' feed
    // (the punch's void).
    static QSet<QString> CorrectionTables(const QString& counted)
    {
        QSet<QString> tables{QStringLiteral("tbtLogSheet"), QStringLiteral("tbtAlteredLog"), QStringLiteral("tbtHandpunch"),
                             QStringLiteral("tbtClockTransaction")};
        tables.remove(counted);
        return tables;
    }

    // Import DTR's View/Edit correction: the dialog saved unchanged writes nothing; a punch moved
    // by a second is the log sheet's one row written over; another user's correction of the
    // punch meanwhile stays, and this preview's correction of it as it was shown writes nothing.
    Road ImportCorrection()
    {
        auto screen = std::make_shared<QPointer<frmImportDTR>>();
        auto row = std::make_shared<int>(-1);
        Road road{"import correction",
                  [this, screen, row] {
                      *screen = OpenUploadedPreview();
                      *row = FirstEmployeesPunch(*screen);
                      ASSERT_GT(*row, 0);
                  },
                  [this, screen, row] {
                      frmImportDTREntry* d = EditPunch(*screen, *row);
                      ASSERT_NE(d, nullptr);
                      msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
                      d->cmdSave_Click();
                  },
                  [this, screen, row] {
                      frmImportDTREntry* d = EditPunch(*screen, *row);
                      if (!d) return QString();
                      MoveBySecondAndSave(d, QStringLiteral("DTR was successfully saved."), /*refreshed=*/true);
                      return QStringLiteral("tbtLogSheet");
                  },
                  [this, screen, row] { return TheirCorrection(ShownPunch(*screen, *row)); },
                  [this, screen, row] {
                      frmImportDTREntry* d = EditPunch(*screen, *row);
                      if (!d) return QString();
                      MoveBySecondAndSave(d, NoLongerOnFileText(d->Values()), false);
                      CloseCorrection();
                      return QString();
                  }};
        road.rewrittenByDesign = CorrectionTables(QStringLiteral("tbtLogSheet"));
        return road;
    }

    // Import DTR's Delete: answered No, it writes nothing; Yes deletes the punch with its one
    // journal row; a punch another user corrected meanwhile is kept, and this preview's deletion
    // of it as it was shown writes nothing.
    Road ImportDeletion()
    {
        auto screen = std::make_shared<QPointer<frmImportDTR>>();
        auto row = std::make_shared<int>(-1);
        // the row's Delete answered `answer`; `then` is the message after a Yes, of the deletion
        // done (the preview then read again) or refused
        const auto deleteRow = [this, screen, row](int answer, const QString& then = {}, bool deleted = false) {
            (*screen)->mshPreview->setRow(*row);
            msgs.ExpectStartingWith("Are you sure you want to delete this transaction?", answer, vbQuestion + vbYesNo);
            if (!then.isEmpty()) msgs.Expect(then, vbOK, deleted ? vbInformation + vbOKOnly : vbCritical + vbOKOnly);
            if (deleted) msgs.Answer(vbOK);
            (*screen)->RunPreviewCommand(QStringLiteral("keyDelete"), false);
        };
        Road road{"import deletion",
                  [this, screen, row] {
                      *screen = OpenUploadedPreview();
                      *row = FirstEmployeesPunch(*screen);
                      ASSERT_GT(*row, 0);
                  },
                  [deleteRow] { deleteRow(vbNo); },
                  [deleteRow] {
                      deleteRow(vbYes, QStringLiteral("DTR was successfully deleted."), true);
                      return QStringLiteral("tbtAlteredLog");
                  },
                  [this, screen, row] {
                      *row = FirstEmployeesPunch(*screen);   // the preview read again after the deletion
                      return TheirCorrection(ShownPunch(*screen, *row));
                  },
                  [this, screen, row, deleteRow] {
                      deleteRow(vbYes, NothingDeletedText(ShownPunch(*screen, *row)));
                      return QString();
                  }};
        road.rewrittenByDesign = CorrectionTables(QStringLiteral("tbtAlteredLog"));
        return road;
    }

    // The menu password's switch: the window's Save with nothing typed writes nothing; a click
    // turns the switch; another user's turn of it meanwhile stays, and this window's click,
    // made on the state it showed, writes nothing.
    Road MenuPasswordSwitch()
    {
        auto screen = std::make_shared<QPointer<frmMenuPasswordSetting>>();
        return {"menu password switch",
                [this, screen] {
                    Screens().Unload<frmMenuPasswordSetting>();
                    *screen = Open<frmMenuPasswordSetting>();
                    ASSERT_FALSE(screen->isNull());
                },
                [this, screen] {
                    // no password stored: the empty old password passes, the empty new one not
                    msgs.Expect("Please Enter New Password", vbOK, vbCritical + vbOKOnly);
                    (*screen)->cmdSave_Click();
                },
                [this, screen] {
                    const bool on = (*screen)->cmdTagStatus->text() == QLatin1String("ON");
                    msgs.Expect(on ? "Password is succesfully turned OFF" : "Password is succesfully turned ON", vbOK,
                                vbInformation + vbOKOnly);
                    (*screen)->cmdTagStatus_Click();
                    return QStringLiteral("tbcPayrollSetup");
                },
                [] { return QStringLiteral("PROC_TIMEKEEPING_SAVE_MENUSTATUS 'OTHER'"); },
                [this, screen] {
                    const QString shown = (*screen)->cmdTagStatus->text();
                    msgs.Expect("Nothing was saved: another user changed the switch of the password on upload DTR since this "
                                "window showed it.\nThe switch is shown as stored now.",
                                vbOK, vbExclamation + vbOKOnly);
                    (*screen)->cmdTagStatus_Click();
                    EXPECT_NE((*screen)->cmdTagStatus->text(), shown);   // the other user's state
                    return QString();
                }};
    }

    // The menu password's store: a wrong old password writes nothing; a change writes the one
    // row; a password another user stored meanwhile stays, even when this user types it as the
    // old one, and this window's store writes nothing.
    Road MenuPassword()
    {
        auto screen = std::make_shared<QPointer<frmMenuPasswordSetting>>();
        const auto fill = [screen](const QString& old, const QString& typed) {
            (*screen)->TxtOldPass->setText(old);
            (*screen)->txtNewPass[0]->setText(typed);
            (*screen)->txtNewPass[1]->setText(typed);
        };
        return {"menu password",
                [this, screen] {
                    Ctx().SQLConnection().Execute(QStringLiteral("SHAREDSP_SAVE_NEWMENUPASSWORD 'Old-1','1', 'ADMIN' "));
                    Screens().Unload<frmMenuPasswordSetting>();   // read afresh
                    *screen = Open<frmMenuPasswordSetting>();
                    ASSERT_FALSE(screen->isNull());
                },
                [this, screen] {
                    msgs.Expect("Incorrect Old Password", vbOK, vbCritical + vbOKOnly);
                    (*screen)->cmdSave_Click();
                },
                [this, screen, fill] {
                    fill(QStringLiteral("Old-1"), QStringLiteral("New-2"));
                    msgs.Expect("Password Successfully changed!", vbOK, vbInformation + vbOKOnly);
                    (*screen)->cmdSave_Click();
                    return QStringLiteral("tbcsecuritypassword");
                },
                [] { return QStringLiteral("SHAREDSP_SAVE_NEWMENUPASSWORD 'Theirs-3','1', 'OTHER' "); },
                [this, screen, fill] {
                    fill(QStringLiteral("Theirs-3"), QStringLiteral("Mine-4"));
                    msgs.Expect("Nothing was saved: another user changed the menu password since this window read it.", vbOK,
                                vbExclamation + vbOKOnly);
                    (*screen)->cmdSave_Click();
                    EXPECT_EQ((*screen)->txtNewPass[0]->text(), QStringLiteral("Mine-4"));   // kept to save again
                    return QString();
                }};
    }
};

TEST_F(EverySaveRoad, NothingEditedWritesNothingOneChangeWritesOneRowAStaleScreenWritesNothing)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    const std::vector<Road> roads{
        ExemptionList<frmExemptedToLog>("Exempted to Log", QStringLiteral("tbtExemptedToLog")),
        ExemptionList<frmWithoutHolidayPrivilege>("Without Holiday Privilege", QStringLiteral("tbtWithoutHolidayPrivilege")),
        WeeklySchedule(),
        Holidays(),
        DepartmentCutOff(),
        Shifts(),
        UserSettings(),
        DTRComputerName(),
        PassSlip(),
        PayrollPeriods(),
        UndertimeExemption(),
        ImportUpload(),
    };
    DriveRoads(roads, *other);
}

// After a save or a refusal a screen shows what is stored, another user's change meanwhile too:
// the exemption list read again after its save, the shifts' list after a refusal, the payroll
// periods (the current one and the list) after a save and after a refusal that says another
// user saved a period.
TEST_F(EverySaveRoad, AfterASaveOrARefusalTheScreenShowsWhatIsStored)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    {
        SCOPED_TRACE("Exempted to Log");
        auto* f = Open<frmExemptedToLog>();
        opened << f;
        const QString mine = ActiveEmployeeNotIn(QStringLiteral("tbtExemptedToLog"));
        Fenwood::ScriptedChooser lists;
        lists.Pick(mine);
        f->cmdAdd_Click();
        const QString theirs = Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND Empnum "
                                                     "NOT IN (SELECT Empnum FROM tbtExemptedToLog) AND Empnum <> '%1' "
                                                     "ORDER BY Empnum LIMIT 1")
                                          .arg(mine));
        other->Execute(QStringLiteral(" proc_TIMEKEEPING_Save_ExemptedToLog '%1', 'THEIRS'").arg(theirs));
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
        f->cmdSave_Click();
        QStringList shown;
        for (const ListedEmployee& e : f->ListedEmployees()) shown << e.empnum;
        EXPECT_TRUE(shown.contains(mine));
        EXPECT_TRUE(shown.contains(theirs));
        EXPECT_FALSE(f->IsChanged());
    }
    {
        SCOPED_TRACE("Shifts");
        auto* f = Open<frmShiftSchedules>();
        opened << f;
        f->Form_Activate();
        const auto listed = [f] {
            QStringList codes;
            for (int r = f->mshPeriodList->FixedRows(); r < f->mshPeriodList->Rows(); ++r)
                codes << f->mshPeriodList->TextMatrix(r, 0).trimmed();
            return codes;
        };
        f->mshPeriodList->setRow(1);
        f->mshPeriodList_Click();
        const QString code = f->txtShift->text().trimmed();
        ASSERT_TRUE(listed().contains(code));
        f->cmdEdit_Click();
        QTest::keyClicks(f->txtDescription, QStringLiteral(" B"));
        other->Execute(QStringLiteral("DELETE FROM tbcShifts WHERE Code = '%1'").arg(code));
        msgs.Expect("Nothing was saved: the shift is no longer there (another user deleted it).", vbOK, vbExclamation);
        f->cmdSave_Click();
        EXPECT_FALSE(listed().contains(code));
        EXPECT_FALSE(f->IsChanged());
    }
    {
        SCOPED_TRACE("Timekeeping Settings");
        auto* f = Open<frmPayrollPeriod>();
        opened << f;
        f->mshlist->setRow(1);   // the current period, not yet uploaded
        f->mshlist_Click();
        f->cmdEdit_Click();
        const QDate end = f->dtpNewEndDate->Date().addDays(-1);
        f->dtpNewEndDate->setValue(end);
        msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, ApplicationTitle());
        f->cmdSave_Click();
        EXPECT_EQ(f->dtpPrevEndDate->Text(), end.toString(QStringLiteral("MM/dd/yyyy")));   // its own save shown
        EXPECT_EQ(f->mshlist->TextMatrix(1, 3), end.toString(QStringLiteral("MM/dd/yyyy")));

        // another user changes the current period; this screen's save of it is refused, saying so
        f->mshlist->setRow(1);
        f->mshlist_Click();
        f->cmdEdit_Click();
        const QDate theirs = end.addDays(-2);
        other->Execute(QStringLiteral("UPDATE tbcPayrollPeriod SET PeriodEnd = '%1 00:00:00' WHERE IsCurrent = '1'")
                           .arg(theirs.toString(Qt::ISODate)));
        f->dtpNewEndDate->setValue(end.addDays(-1));
        const auto before = test::DumpTables(db);
        msgs.Expect("Another user has saved a payroll period since the list was shown.\nData has NOT been saved. The periods "
                    "are shown as they are stored now.",
                    vbOK, vbInformation, " Message ");
        f->cmdSave_Click();
        test::ExpectSameTables(before, test::DumpTables(db));
        EXPECT_EQ(f->dtpPrevEndDate->Text(), theirs.toString(QStringLiteral("MM/dd/yyyy")));
        EXPECT_EQ(f->mshlist->TextMatrix(1, 3), theirs.toString(QStringLiteral("MM/dd/yyyy")));
        EXPECT_FALSE(f->EditMode());
    }
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The roads of Import DTR's corrections and of the menu password's window, driven as the first
// test drives its roads, each with the second client's change kept.
TEST_F(EverySaveRoad, CorrectionsFromTheImportPreviewAndTheMenuPasswordKeepAnotherUsersChange)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    DriveRoads({ImportCorrection(), ImportDeletion(), MenuPasswordSwitch(), MenuPassword()}, *other);
}

// While the correction's question is open, another user deletes the punch; while the deletion's
// question is open, another user corrects it. Yes then writes nothing, says so, and the other
// user's work stays.
TEST_F(EverySaveRoad, ACorrectionOrDeletionFromTheImportPreviewAnsweredAfterAnotherUsersChangeWritesNothing)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    frmImportDTR* f = OpenUploadedPreview();
    const int row = FirstEmployeesPunch(f);
    ASSERT_GT(row, 0);
    const ImportDtrEntryValues shown = ShownPunch(f, row);
    test::TableDump before;
    {
        SCOPED_TRACE("the punch deleted while the correction's question is open");
        frmImportDTREntry* d = EditPunch(f, row);
        ASSERT_NE(d, nullptr);
        test::WhileAsked theirs(msgs, QStringLiteral("Are you sure you want to save changes?"), [&] {
            other->Execute(ImportDtrData::DeleteLogCommand(shown.MachineNum, shown.OldTransTime, shown.OldPunchType,
                                                           QStringLiteral("OTHER")));
            before = test::DumpTables(db);
        });
        MoveBySecondAndSave(d, NoLongerOnFileText(shown), false);
        EXPECT_TRUE(theirs.Ran());
        test::ExpectSameTables(before, test::DumpTables(db), kRoadUserLog);
        CloseCorrection();
    }
    {
        SCOPED_TRACE("the punch corrected while the deletion's question is open");
        msgs.Answer(vbOK);
        f->cmdRefresh_Click();   // the preview without the deleted punch
        const int next = FirstEmployeesPunch(f);
        ASSERT_GT(next, 0);
        const ImportDtrEntryValues nextShown = ShownPunch(f, next);
        test::WhileAsked theirs(msgs, QStringLiteral("Are you sure you want to delete this transaction?"), [&] {
            other->Execute(TheirCorrection(nextShown));
            before = test::DumpTables(db);
        });
        f->mshPreview->setRow(next);
        msgs.ExpectStartingWith("Are you sure you want to delete this transaction?", vbYes);
        msgs.Expect(NothingDeletedText(nextShown), vbOK, vbCritical + vbOKOnly);
        f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
        EXPECT_TRUE(theirs.Ran());
        test::ExpectSameTables(before, test::DumpTables(db), kRoadUserLog);
    }
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The weekly schedule's Copy, an action over the current period for each marked employee. While
// its question is open another user stores and posts a day of the first marked employee and
// deletes the week of the second; or marks the current period uploaded. The copy writes nothing
// over the other user's work, and its message counts only what it wrote.
TEST_F(EverySaveRoad, TheWeeklyCopyKeepsWhatAnotherUserChangedWhileItsQuestionWasOpen)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    const QString question = QStringLiteral("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to "
                                            "copy the fixed schedule of the selected employee for the current cutoff?\r\n");
    // the report group of employees with a week (the demo selects by report group)
    Ctx().gReportGroupCode = Scalar(QStringLiteral(
        "SELECT m.ReportGroupCode FROM tbtFixedSchedule f JOIN tbcMaster m ON m.Empnum = f.Empnum WHERE f.ShiftCode <> '' "
        "GROUP BY m.ReportGroupCode ORDER BY COUNT(DISTINCT f.Empnum) DESC, m.ReportGroupCode LIMIT 1"));
    Ctx().gPayrollSetup().PayrollSetup();
    const QDate start = QDate::fromString(Scalar(QStringLiteral("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'")).left(10),
                                          Qt::ISODate);
    ASSERT_TRUE(start.isValid());
    struct Marked {
        QString empnum, name;
    };
    // The screen opened and its first two employees marked; none of their days of the period
    // posted (the demo's own posting would count too).
    const auto openAndMarkTwo = [&] {
        auto* f = Open<frmBuildFixedSchedule>();
        opened << f;
        std::vector<Marked> marked;
        for (int r = 1; r < f->mshlist->Rows() && marked.size() < 2; ++r) {
            f->mshlist->setRow(r);
            f->mshlist_DblClick();
            marked.push_back({f->mshlist->TextMatrix(r, kFixedEmpnum), f->mshlist->TextMatrix(r, kFixedName)});
        }
        for (const Marked& m : marked)
            Sql(QStringLiteral("UPDATE tbtMultiSched SET Posted = '0' WHERE Empnum = '%1'").arg(m.empnum));
        return std::make_pair(f, marked);
    };
    {
        SCOPED_TRACE("a day posted, a week deleted");
        auto [f, marked] = openAndMarkTwo();
        ASSERT_EQ(marked.size(), 2u);
        const QString first = marked[0].empnum, second = marked[1].empnum;
        // the first day of the period with a shift in the first employee's week
        QDate day = start;
        QString shift;
        for (; shift.isEmpty() && day < start.addDays(7); day = day.addDays(1))
            shift = Scalar(QStringLiteral("SELECT coalesce(ShiftCode, '') FROM tbtFixedSchedule WHERE Empnum = '%1' AND DayNum = %2")
                               .arg(first)
                               .arg(day.dayOfWeek() % 7 + 1));
        day = day.addDays(-1);
        ASSERT_FALSE(shift.isEmpty());
        const QString date = day.toString(Qt::ISODate);
        const auto dayRows = [&](const QString& empnum, const QString& onDate) {
            return Rows(QStringLiteral("SELECT * FROM tbtMultiSched WHERE Empnum = '%1'%2 ORDER BY SchedId")
                            .arg(empnum, onDate.isEmpty() ? QString() : QStringLiteral(" AND sDate = '%1 00:00:00'").arg(onDate)));
        };
        test::TableDump before;
        std::vector<QStringList> posted, secondsDays;
        test::WhileAsked theirs(msgs, question, [&] {
            other->Execute(QStringLiteral("DELETE FROM tbtMultiSched WHERE Empnum = '%1' AND sDate = '%2 00:00:00'").arg(first, date));
            other->Execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, Posted, "
                                          "EncodedBy, EncodedDate) VALUES ('%1', '%2 00:00:00', '%3', '%2 06:00:00', '%2 15:00:00', "
                                          "'1', 'theirs', '1', 'OTHER', '%2 00:00:00')")
                               .arg(first, date, shift));
            other->Execute(QStringLiteral("DELETE FROM tbtFixedSchedule WHERE Empnum = '%1'").arg(second));
            before = test::DumpTables(db);
            posted = dayRows(first, date);
            secondsDays = dayRows(second, QString());
        });
        msgs.Expect(question, vbYes, vbQuestion + vbYesNo + vbDefaultButton2);
        msgs.Expect(QStringLiteral("1 schedule(s) have been successfully copied.\r\nNothing was copied for 1 employee(s):\r\n%1 %2: "
                                   "another user changed the fixed schedule since it was shown.\r\n1 posted day(s) were kept as "
                                   "they are.")
                        .arg(second, marked[1].name));
        f->cmdCopy_Click();
        EXPECT_TRUE(theirs.Ran());
        const auto after = test::DumpTables(db);
        test::ExpectSameTables(before, after, kRoadUserLog + QSet<QString>{QStringLiteral("tbtMultiSched")});
        EXPECT_EQ(dayRows(first, date), posted);
        EXPECT_EQ(dayRows(second, QString()), secondsDays);
        EXPECT_FALSE(test::RowsAdded(before, after, QStringLiteral("tbtmultisched")).isEmpty());   // the other days copied
        Screens().Unload<frmBuildFixedSchedule>();
    }
    {
        SCOPED_TRACE("the period uploaded");
        auto [f, marked] = openAndMarkTwo();
        ASSERT_FALSE(marked.empty());
        test::TableDump before;
        test::WhileAsked theirs(msgs, question, [&] {
            other->Execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE IsCurrent = '1'"));
            before = test::DumpTables(db);
        });
        msgs.Expect(question, vbYes);
        msgs.Answer(vbOK);
        f->cmdCopy_Click();
        EXPECT_TRUE(theirs.Ran());
        test::ExpectSameTables(before, test::DumpTables(db));
        const QString said = msgs.Prompts().value(msgs.Prompts().size() - 1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("No schedule was copied. Nothing was changed.\r\nNothing was copied for %1 "
                                                   "employee(s):").arg(marked.size())))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral(" day(s) of a period already uploaded to payroll were kept as they are.")))
            << said.toStdString();
    }
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The roads whose other user acts while the screen's question is open: the check that decides
// whether the save may write is made again inside the save's transaction, so the save answered
// Yes after another user's change writes nothing at all, and the other user's change stays.
//   - Outbase DTR: a new pair overlapping a pair another user stored meanwhile is refused; a
//     change or a deletion of a pair another user moved or deleted meanwhile writes nothing.
//   - Process DTR: Delete and Delete All of a period another user uploaded meanwhile (after
//     processing an employee of the list himself) delete nothing.
//   - Upload to Payroll (Individual): an upload of a period another user marked uploaded
//     meanwhile sends nothing.
class QuestionSaveRoad : public EverySaveRoad {
protected:
    void SetUp() override
    {
        EverySaveRoad::SetUp();
        other = db.SecondClient();
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    }

    // The second client's change made while the box whose prompt begins with `prompt` is open;
    // `press` (its boxes expected) then writes nothing: every table as the other user left it.
    void ExpectStaleWritesNothing(const QString& prompt, const std::function<void()>& theirs,
                                  const std::function<void()>& press)
    {
        test::TableDump before;
        {
            test::WhileAsked during(msgs, prompt, [&] {
                theirs();
                before = test::DumpTables(db);
            });
            press();
            ASSERT_TRUE(during.Ran());
        }
        test::ExpectSameTables(before, test::DumpTables(db));
    }

    // What the other user's Upload to Payroll marks: the current period uploaded.
    void TheyMarkThePeriodUploaded()
    {
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        other->Execute(QStringLiteral("proc_TIMEKEEPING_Save_Settings '%1', '%2', '%3','Y'  ")
                           .arg(setup.PayrollDate(), setup.StartDate(), setup.EndDate()));
    }

    // The other user's processing of one employee, saved as Process DTR saves it.
    void TheyProcess(const QString& empnum)
    {
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        const DataMonthPeriod period{setup.PayrollDate(), setup.StartDate(), setup.EndDate()};
        const ProcessingData data(*other);
        DtrContext context(DtrSettings{}, data.Holidays());
        DtrEngine engine(context);
        data.SaveEmployee(empnum, engine.Process(data.EmployeeInput(empnum, period)), period,
                          DataMonthLogSwitches{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("OTHER")});
    }

    static QDateTime Stored(const QString& text)
    {
        return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    static QString Shown(const QDateTime& when) { return when.toString(QStringLiteral("MM/dd/yyyy HH:mm")); }
    static QString StoredText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

    std::unique_ptr<Connection> other;
};

TEST_F(QuestionSaveRoad, OutbaseDTRWritesNothingOverAPairAnotherUserStoredMovedOrDeletedWhileAsked)
{
    // the first employee with a stored outbase pair, its time-in and time-out
    const std::vector<QStringList> pair = Rows(QStringLiteral(
        "SELECT i.Empnum, i.LogDate, (SELECT MIN(o.LogDate) FROM tbtLogSheet o WHERE o.Empnum = i.Empnum AND o.EntryMode = 'B' "
        "AND o.Direction = 'O' AND o.LogDate > i.LogDate) FROM tbtLogSheet i WHERE i.EntryMode = 'B' AND i.Direction = 'I' "
        "ORDER BY i.Empnum, i.LogDate LIMIT 1"));
    ASSERT_EQ(pair.size(), 1u);
    const QString empnum = pair[0][0];
    const QDateTime in = Stored(pair[0][1]), out = Stored(pair[0][2]);
    ASSERT_TRUE(in.isValid() && out.isValid());

    auto* f = Open<frmOutbaseDTR>();
    opened << f;
    {
        Fenwood::ScriptedChooser lists;
        lists.Pick(empnum);
        f->cmdShowList_Click();
    }
    const auto choose = [f](const QDateTime& when) {
        for (int r = 1; r < f->mshDTR->Rows(); ++r)
            if (f->mshDTR->TextMatrix(r, 2) == Shown(when)) {
                f->mshDTR->setRow(r);
                f->mshDTR_Click();
                return;
            }
        ADD_FAILURE() << "no listed log at " << Shown(when).toStdString();
    };
    const auto enter = [f](const QDateTime& from, const QDateTime& to) {
        f->dtpFileValue[0]->setDigits(Shown(from));
        f->dtpFileValue[1]->setDigits(Shown(to));
    };
    const QString shownPair = QStringLiteral("(%1 - %2)").arg(Shown(in), Shown(out));
    const auto stalePair = [&](const char* done) {
        return QStringLiteral("Another user has changed or deleted these logs since they were shown %1. Nothing was %2.\r\n"
                              "Show the stored logs now? Your changes on the screen will be lost.")
            .arg(shownPair, QLatin1String(done));
    };

    // the stored pair shown, saved with nothing edited
    choose(in);
    ASSERT_EQ(f->dtpFileValue[1]->Text(), Shown(out));
    auto before = test::DumpTables(db);
    f->cmdEdit_Click();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    test::ExpectSameTables(before, test::DumpTables(db));

    // a new pair after it: its two logs and their two journal rows
    before = test::DumpTables(db);
    f->cmdNew_Click();
    enter(out.addSecs(3600), out.addSecs(2 * 3600));
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data files has been successfully saved.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    const auto after = test::DumpTables(db);
    test::ExpectSameTables(before, after, kRoadUserLog + QSet<QString>{QStringLiteral("tbtLogSheet"), QStringLiteral("tbtAlteredLog")});
    EXPECT_EQ(test::RowsAdded(before, after, QStringLiteral("tbtlogsheet")).size(), 2);
    EXPECT_EQ(test::RowsAdded(before, after, QStringLiteral("tbtalteredlog")).size(), 2);
    EXPECT_TRUE(test::RowsRemoved(before, after, QStringLiteral("tbtlogsheet")).isEmpty());

    {
        SCOPED_TRACE("a new pair over one another user stored while asked");
        f->cmdNew_Click();
        enter(out.addSecs(3 * 3600), out.addSecs(5 * 3600));
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("Conflict with previous entry. Data has NOT been saved.", vbOK, vbExclamation);
        ExpectStaleWritesNothing(
            QStringLiteral("Are you sure you want to save?"),
            [&] {
                const QDateTime theirIn = out.addSecs(4 * 3600), theirOut = out.addSecs(6 * 3600);
                const QStringList commands = LogFilingsData::SaveOutbaseCommands(
                    empnum, {Shown(theirIn), QStringLiteral("I"), theirIn, theirIn},
                    {Shown(theirOut), QStringLiteral("O"), theirOut, theirOut}, true, QStringLiteral("OTHER"));
                ASSERT_EQ(LogFilingsData(*other).SaveNewPair(empnum, theirIn, theirOut, commands, {}), 0);
            },
            [f] { f->cmdSave_Click(); });
    }
    {
        SCOPED_TRACE("a change of a pair whose time-out another user moved while asked");
        choose(in);
        f->cmdEdit_Click();
        enter(in, out.addSecs(15 * 60));
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect(stalePair("saved"), vbYes, vbExclamation + vbYesNo, "Warning!");   // Yes: the stored logs listed
        ExpectStaleWritesNothing(
            QStringLiteral("Are you sure you want to save?"),
            [&] {
                other->Execute(QStringLiteral("UPDATE tbtLogSheet SET LogDate = '%1' WHERE Empnum = '%2' AND LogDate = '%3' "
                                              "AND EntryMode = 'B'")
                                   .arg(StoredText(out.addSecs(-30 * 60)), empnum, StoredText(out)));
            },
            [f] { f->cmdSave_Click(); });
    }
    {
        SCOPED_TRACE("a deletion of a pair another user deleted while asked");
        choose(in);
        ASSERT_EQ(f->dtpFileValue[1]->Text(), Shown(out.addSecs(-30 * 60)));   // their time-out, listed again
        // the question names the pair shown
        msgs.Expect(QStringLiteral("Are you sure you want to delete the selected logs?\r\n%1 - %2").arg(Shown(in), Shown(out.addSecs(-30 * 60))),
                    vbYes);
        msgs.Expect(QStringLiteral("Another user has changed or deleted these logs since they were shown (%1 - %2). Nothing "
                                   "was deleted.\r\nShow the stored logs now? Your changes on the screen will be lost.")
                        .arg(Shown(in), Shown(out.addSecs(-30 * 60))),
                    vbNo, vbExclamation + vbYesNo, "Warning!");
        ExpectStaleWritesNothing(
            QStringLiteral("Are you sure you want to delete the selected logs?"),
            [&] {
                other->Execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = '%1' AND EntryMode = 'B' AND LogDate IN "
                                              "('%2', '%3')")
                                   .arg(empnum, StoredText(in), StoredText(out.addSecs(-30 * 60))));
            },
            [f] { f->cmdDelete_Click(); });
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(QuestionSaveRoad, ProcessDTRDeletesNothingOfAPeriodAnotherUserUploadedWhileAsked)
{
    auto* f = Open<frmProcessDTR>();
    ASSERT_GT(f->mshEmpList->Rows(), 2);
    const auto select = [f](int row) {
        f->mshEmpList->setRow(row);
        f->mshEmpList_DblClick();
        return f->CurrentEmployee();
    };
    const auto process = [&](int row) {
        select(row);
        msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdCompute_Click();
    };
    const QString mine = f->mshEmpList->TextMatrix(1, 1), theirs = f->mshEmpList->TextMatrix(2, 1);
    process(1);
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '%1'").arg(mine)), 0);

    // an employee without processed rows: nothing to delete, nothing written
    auto before = test::DumpTables(db);
    select(2);
    msgs.ExpectStartingWith("Are you sure you want to delete the processed logs of the selected employee?", vbYes);
    msgs.Expect("Nothing was deleted: the selected employee has no processed logs.", vbOK, vbInformation);
    f->cmdDelete_Click();
    test::ExpectSameTables(before, test::DumpTables(db));

    // the processed employee's rows alone are deleted
    before = test::DumpTables(db);
    select(1);
    msgs.ExpectStartingWith("Are you sure you want to delete the processed logs of the selected employee?", vbYes);
    msgs.Expect("Processed logs of the selected employee have been successfully deleted.", vbOK, vbInformation);
    f->cmdDelete_Click();
    const auto after = test::DumpTables(db);
    test::ExpectSameTables(before, after, kRoadUserLog + QSet<QString>{QStringLiteral("tbtDataMonth")});
    EXPECT_TRUE(test::RowsAdded(before, after, QStringLiteral("tbtdatamonth")).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth")), 0);

    process(1);
    {
        SCOPED_TRACE("Delete");
        select(1);
        msgs.ExpectStartingWith("Are you sure you want to delete the processed logs of the selected employee?", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to process again the DTR, please contact "
                    "payroll master.",
                    vbOK, vbCritical, "Message");
        ExpectStaleWritesNothing(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?"),
                                 [&] { TheyMarkThePeriodUploaded(); }, [f] { f->cmdDelete_Click(); });
    }
    other->Execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N' WHERE IsCurrent = '1'"));
    {
        SCOPED_TRACE("Delete All: the other user processed a listed employee and uploaded");
        msgs.Expect("Are you sure you want to delete the processed logs of all employees?", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make process again the DTR, please "
                    "contact payroll master.",
                    vbOK, vbCritical, "Message");
        ExpectStaleWritesNothing(
            QStringLiteral("Are you sure you want to delete the processed logs of all employees?"),
            [&] {
                TheyProcess(theirs);
                TheyMarkThePeriodUploaded();
            },
            [f] { f->cmdDeleteAll_Click(); });
    }
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '%1'").arg(theirs)), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '%1'").arg(mine)), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(QuestionSaveRoad, IndividualUploadSendsNothingOfAPeriodAnotherUserMarkedUploadedWhileAsked)
{
    auto* p = Open<frmProcessDTR>();
    p->mshEmpList->setRow(1);
    p->mshEmpList_DblClick();
    const QString empnum = p->CurrentEmployee();
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    p->cmdCompute_Click();
    Screens().UnloadAll();

    auto* f = Open<frmUploadToPayrollIndividual>();
    int row = 0;
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 2) == empnum) row = r;
    ASSERT_GT(row, 0);

    // nothing ticked: nothing sent
    auto before = test::DumpTables(db);
    msgs.Expect("Please tick the employee(s) to upload to payroll.", vbOK, vbExclamation, "Message");
    f->cmdUpload_Click();
    test::ExpectSameTables(before, test::DumpTables(db));

    f->mshlist->setRow(row);
    f->mshlist_Click();
    msgs.ExpectStartingWith("Are you sure you want to upload the data of the selected employee to payroll?", vbYes);
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to upload the data again please contact "
                "payroll master.",
                vbOK, vbCritical + vbOKOnly, "Message");
    ExpectStaleWritesNothing(QStringLiteral("Are you sure you want to upload the data of the selected employee to payroll?"),
                             [&] { TheyMarkThePeriodUploaded(); }, [f] { f->cmdUpload_Click(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), f);   // the screen stays, the employee ticked
    EXPECT_TRUE(f->IsTicked(row));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Every screen the dispatcher opens has its entry in kRoads: a screen added to the table without
// one fails here.
TEST(EverySaveRoadTable, EveryScreenOfTheDispatchersTableHasItsRoad)
{
    QStringList missing;
    for (const CommandInfo& c : CommandTable::Rows())
        if (c.kind == CommandKind::Screen && !kRoads.count(c.screen) && !missing.contains(c.screen)) missing << c.screen;
    EXPECT_TRUE(missing.isEmpty()) << "screens without a save road: " << missing.join(", ").toStdString();
}

} // namespace

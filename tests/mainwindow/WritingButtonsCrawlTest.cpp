// A crawl over the dispatcher's own table: every screen a command key opens on the demo, each of
// its save, post, upload, copy and delete buttons pressed with nothing edited, then one edited
// save (a field of what the Save writes changed, then Save), which must write that change to
// the screen's table; a screen with a Save and no edited save is named in kNoEditedSave with
// why. A screen whose key boxes take typing (its text boxes bound to the columns of the key of
// the table its Save writes) is opened again and the key typed: it loads like a pick, so a Save
// with nothing edited writes nothing, and a change saved after a second client changed the row
// shown writes nothing and says so. A save that writes rows with nothing edited is a fault
// whatever it says. After each press
// either every table is byte for byte as it was and the last message says that nothing was done,
// or rows were written and a success message says so; a success message only when rows were
// written, and a count it gives equals the rows written. A screen added to the table joins the
// crawl by itself. Every question is answered Yes (the press goes as far as it can), every list
// is closed without a pick, and a window that waits for an answer of its own (a modal dialog)
// is closed unanswered.
#include "../mainwindow/MainWindowFixture.h"
#include "core/MainWindowHost.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ServiceSlot.h"
#include "suite/ListChooser.h"
#include "suite/ScriptedChooser.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "periods/ExemptionListScreen.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmPassSlip.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmShiftSchedules.h"
#include "entrykit/EntryController.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "toplevel/frmUserSettings.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/DateText.h"
#include "scheduleentry/ScheduleGridLayout.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/UserContext.h"
#include "core/modStartUp.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/db/Connection.h"
#include "suite/clsFenwood.h"
#include <QPlainTextEdit>
#include "tests/support/TableDump.h"

#include "latepayroll/Registration.h"
#include "overtime/Registration.h"
#include "periods/Registration.h"
#include "processing/Registration.h"
#include "punchlogs/Registration.h"
#include "reports/Registration.h"
#include "scheduleentry/Registration.h"
#include "shifts/Registration.h"
#include "toplevel/Registration.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>

using namespace tallora;

namespace {

// Keys whose screen the crawl cannot drive headless, and why.
const std::map<QString, const char*> kNotHeadless = {
    {"keyRegisterFingerprint", "the enrolment waits for a fingerprint reader's samples"},
    {"keySwitchCompany", "a modal choice of the company that ends by switching the whole session"},
    {"keyMenuPasswordSetting", "a modal window of its own that first asks for the menu password"},
};

// Screens with a Save whose edited save the crawl does not make, and why.
const std::map<QString, const char*> kNoEditedSave = {};

// Buttons that only edit the screen (a row taken off its grid or list, written by the screen's
// Save): they must write nothing and claim no success; with nothing to take off they do nothing.
const QSet<QString> kEditsOfTheScreen = {
    "frmMultipleScheduleEntry/cmdDelete", "frmLateScheduleEntry/cmdDelete", "frmOvertimeEntry/cmdDelete",
    "frmExemptedToLog/cmdRemove",         "frmWithoutHolidayPrivilege/cmdRemove",
};

// Saves that write with nothing edited by design: the save of the next payroll period the screen
// proposes, Batch Update over its range.
const QSet<QString> kSavesOfAProposal = {"frmPayrollPeriod/cmdSave", "frmBatchUpdateSchedule/cmdSave"};

bool IsSave(const QAbstractButton* b)
{
    return b->text().remove(QLatin1Char('&')).trimmed().startsWith(QStringLiteral("Save"), Qt::CaseInsensitive);
}

// Every question answered Yes, every other box OK; the boxes are kept in order.
class YesToAll : public MessageService {
public:
    struct Box {
        QString prompt;
        int style;
    };
    int Show(const QString& prompt, int style, const QString&) override
    {
        shown.push_back({prompt, style});
        const int buttons = style & 7;
        return buttons == vbYesNo || buttons == vbYesNoCancel ? vbYes : buttons == vbOKCancel ? vbOK : vbOK;
    }
    std::optional<QString> Input(const QString& prompt, const QString&, const QString&) override
    {
        shown.push_back({prompt, -1});
        return std::nullopt;
    }
    QList<Box> shown;

private:
    ScopedService<MessageService> m_installed{&SetMessageService, this};
};

// Every list closed without a pick.
class CloseEveryList : public Fenwood::ListChooser {
public:
    std::optional<QString> Choose(const Fenwood::ListRequest&) override { return std::nullopt; }

private:
    ScopedService<Fenwood::ListChooser> m_installed{&Fenwood::SetListChooser, this};
};

bool IsQuestion(int style) { return style >= 0 && ((style & 7) == vbYesNo || (style & 7) == vbYesNoCancel); }

bool SaysNothingWasDone(const QString& text)
{
    static const QRegularExpression nothing(
        QStringLiteral(R"(\bnothing\b|\bno\b|\bnot\b|\bnone\b|\bempty\b|\bneither\b|\bcannot\b|\bcan't\b|\bno longer\b|\balready\b)"
                       R"(|\binvalid\b|\bplease\b|\bfirst\b|\bselect\b|\bonly\b|\brequired\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return nothing.match(text).hasMatch() && !text.contains(QStringLiteral("success"), Qt::CaseInsensitive);
}

class WritingButtonsCrawl : public test::ShownMainWindow {
protected:
    WritingButtonsCrawl() : ShownMainWindow(test::TestDatabase::OnFile{}) {}

    // The columns of `table`'s primary key, in their order, from the schema.
    QStringList KeyColumns(const QString& table)
    {
        QStringList out;
        if (test::TestDatabase::OnPostgres()) {
            for (const QStringList& r :
                 Rows(QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints c JOIN "
                                     "information_schema.key_column_usage k ON k.constraint_name = c.constraint_name AND "
                                     "k.table_name = c.table_name WHERE c.constraint_type = 'PRIMARY KEY' AND "
                                     "lower(c.table_name) = lower('%1') ORDER BY k.ordinal_position")
                          .arg(table)))
                out << r.value(0);
            return out;
        }
        std::vector<std::pair<int, QString>> pk;
        for (const QStringList& r : Rows(QStringLiteral("SELECT pk, name FROM pragma_table_info('%1') WHERE pk > 0").arg(table)))
            pk.emplace_back(r.value(0).toInt(), r.value(1));
        std::sort(pk.begin(), pk.end());
        for (const auto& [n, name] : pk) out << name;
        return out;
    }

    // The screen's text boxes bound to the columns of `table`'s key (`columns`), in the key's
    // order; empty unless every column of the key has its box (a key the user cannot type).
    static QList<QLineEdit*> KeyBoxes(QWidget* screen, const QString& table, const QStringList& columns)
    {
        QList<QLineEdit*> boxes;
        for (const QString& column : columns) {
            QLineEdit* found = nullptr;
            for (QLineEdit* b : screen->findChildren<QLineEdit*>())
                if (b->property(kStoredColumn).toString().compare(table + QLatin1Char('.') + column, Qt::CaseInsensitive) == 0)
                    found = b;
            if (!found) return {};
            boxes << found;
        }
        return boxes;
    }
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        RegisterEveryArea();
        ASSERT_FALSE(Ctx().gUserLevel.isEmpty());
        ShowMain();
    }

    // The window of `screenClass` now open: a child of the main window or a window of its own.
    QWidget* OpenScreen(const QString& screenClass) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == screenClass && w->isVisible()) return w;
        if (QWidget* w = main->findChild<QWidget*>(screenClass)) return w;
        return nullptr;
    }

    static QList<QPointer<QAbstractButton>> WritingButtons(QWidget* screen)
    {
        static const QRegularExpression writes(QStringLiteral(R"(^\s*(save|post|unpost|upload|copy|delete|remove|update)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        QList<QPointer<QAbstractButton>> found;
        for (auto* b : screen->findChildren<QPushButton*>())
            if (writes.match(b->text().remove(QLatin1Char('&'))).hasMatch()) found << b;
        return found;
    }

    static void Close(QWidget* screen)
    {
        if (!screen) return;
        for (auto* s : screen->findChildren<EditScreen*>()) s->MarkSaved();
        if (auto* s = qobject_cast<EditScreen*>(screen)) s->MarkSaved();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) sub->close();
        else screen->close();
        QApplication::processEvents();
    }
};

TEST_F(WritingButtonsCrawl, EveryWritingButtonPressedWithNothingEditedWritesNothingOrSaysWhatItWrote)
{
    // A window that waits for an answer of its own is closed unanswered (and named).
    QStringList modals;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modals << m->objectName();
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        }
    });
    closer.start(50);

    std::unique_ptr<Connection> other = db.SecondClient();
    QStringList faults, crawled, edited, counted, typedKeys;
    QSet<QString> seen, withSave, savedEdits;   // the screens with a Save; those whose edited save wrote its change
    // Each screen's edited save: the table its Save writes, a stored row shown as a user shows it
    // (a row chosen, and Edit pressed where the screen asks for that), then a field of it changed.
    struct EditedSave {
        const char* table;
        std::function<void(QWidget*)> show;     // a stored row shown (and Edit pressed): Save must write nothing
        std::function<void(QWidget*)> change;   // then one field of it changed: Save writes that row alone
    };
    const auto type = [](QLineEdit* box, const QString& more) {
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, more);
    };
    // An employee the exemption list lacks, added through its Add (the list picks him).
    const auto addTo = [this](const QString& table) {
        return [this, table](QWidget* w) {
            Fenwood::ScriptedChooser pick;
            pick.Pick(Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND Empnum NOT IN "
                                            "(SELECT Empnum FROM %1) ORDER BY Empnum LIMIT 1")
                                 .arg(table)));
            static_cast<ExemptionListScreen*>(w)->cmdAdd_Click();
        };
    };
    const std::map<QString, EditedSave> edits = {
        {"frmExemptedToLog", {"tbtExemptedToLog", {}, addTo(QStringLiteral("tbtExemptedToLog"))}},
        {"frmWithoutHolidayPrivilege", {"tbtWithoutHolidayPrivilege", {}, addTo(QStringLiteral("tbtWithoutHolidayPrivilege"))}},
        {"frmHolidays",
         {"tbcHoliday",
          [&](QWidget* w) {
              auto* f = static_cast<frmHolidays*>(w);
              f->mshFileValue->setRow(1);
              f->mshFileValue_EnterCell();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmHolidays*>(w);
              type(f->txtFileValue[1], QStringLiteral(" Z"));
          }}},
        {"frmShiftSchedules",
         {"tbcShifts",
          [&](QWidget* w) {
              auto* f = static_cast<frmShiftSchedules*>(w);
              f->mshPeriodList->setRow(1);
              f->mshPeriodList_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmShiftSchedules*>(w);
              type(f->txtDescription, QStringLiteral(" Z"));
          }}},
        {"frmDTRComputerName",
         {"tbcComputerName",
          [&](QWidget* w) {
              auto* f = static_cast<frmDTRComputerName*>(w);
              f->mshlist->setRow(1);
              f->mshlist_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmDTRComputerName*>(w);
              type(f->txtSaveAs, QStringLiteral(" z"));
          }}},
        {"frmPassSlip",
         {"tbtPassSlip",
          [&](QWidget* w) {
              auto* f = static_cast<frmPassSlip*>(w);
              f->mshlist->setRow(1);
              f->mshlist_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmPassSlip*>(w);
              type(f->txtPurpose, QStringLiteral(" Z"));
          }}},
        {"frmUndertimeExemption",
         {"tbtUndertimeExemption",
          [&](QWidget* w) {
              auto* f = static_cast<frmUndertimeExemption*>(w);
              f->mshlist->setRow(1);
              f->mshlist_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmUndertimeExemption*>(w);
              type(f->txtRemarks, QStringLiteral(" Z"));
          }}},
        {"frmDepartmentCutOff",
         {"tbcDepartmentCutOff",
          [&](QWidget* w) {
              auto* f = static_cast<frmDepartmentCutOff*>(w);
              Fenwood::ScriptedChooser pick;
              pick.Pick(Scalar(QStringLiteral("SELECT DepartmentCode FROM tbcDepartmentCutOff WHERE SectionCode = '' "
                                              "ORDER BY DepartmentCode LIMIT 1")));
              f->cmdShowList_Click(2);
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmDepartmentCutOff*>(w);
              f->dtpEndDate->setValue(f->dtpEndDate->Date().addDays(-1));
          }}},
        {"frmPayrollPeriod",
         {"tbcPayrollPeriod",
          [&](QWidget* w) {
              auto* f = static_cast<frmPayrollPeriod*>(w);
              f->mshlist->setRow(1);   // the latest period first
              f->mshlist_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmPayrollPeriod*>(w);
              f->dtpNewEndDate->setValue(f->dtpNewEndDate->Date().addDays(-1));
          }}},
        {"frmLateOvertimeEntry",
         {"tbtOvertime_LateFiled",
          [&](QWidget* w) {
              auto* f = static_cast<frmLateOvertimeEntry*>(w);
              f->mshlist->setRow(1);
              f->mshlist_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmLateOvertimeEntry*>(w);
              f->txtRemarks->setPlainText(f->txtRemarks->toPlainText() + QStringLiteral(" Z"));
          }}},
        {"frmBuildFixedSchedule",
         {"tbtFixedSchedule",
          [&](QWidget* w) {
              auto* f = static_cast<frmBuildFixedSchedule*>(w);
              f->mshlist->setRow(1);
              f->mshlist_DblClick();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              auto* f = static_cast<frmBuildFixedSchedule*>(w);
              const QString code = Scalar(QStringLiteral("SELECT Code FROM tbcShifts WHERE Code <> '%1' ORDER BY Code LIMIT 1")
                                              .arg(f->txtFileValue[1]->text()));
              f->txtFileValue[1]->setFocus();
              f->txtFileValue[1]->selectAll();
              QTest::keyClicks(f->txtFileValue[1], code);
              f->lblDescription[1]->setText(Ctx().gListProvider->objShift().GetItem(code));
          }}},
        {"frmFixedScheduleMultiple",
         {"tbtFixedSchedule_Multiple",
          [&](QWidget* w) {
              // the first employee listed, his semester with a timetable, and Edit
              auto* f = static_cast<frmFixedScheduleMultiple*>(w);
              ASSERT_GT(f->mshEmpList->Rows(), 1);
              f->mshEmpList->setRow(1);
              f->mshEmpList_Click();
              const QString empnum = f->txtEmpnum->text();
              const auto choose = [](QComboBox* box, const QString& text) {
                  box->setCurrentIndex(box->findText(text));
                  emit box->activated(box->currentIndex());
              };
              choose(f->cboSchoolYear, Scalar(QStringLiteral("SELECT SchoolYear FROM tbtFixedSchedule_Multiple WHERE "
                                                             "Empnum = '%1' AND Semester = '1' ORDER BY SchoolYear DESC LIMIT 1").arg(empnum)));
              choose(f->cboSemester, QStringLiteral("1st Semester"));
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              // a remark typed on the first row with times
              auto* f = static_cast<frmFixedScheduleMultiple*>(w);
              for (int r = 1; r < f->mshlist->Rows(); ++r)
                  if (!f->mshlist->TextMatrix(r, kTtTimeIn).isEmpty()) {
                      f->mshlist->setRow(r);
                      f->mshlist->setCol(kTtRemarks);
                      f->mshlist_Click();
                      type(f->txtEntry, QStringLiteral(" Z"));
                      return;
                  }
          }}},
        {"frmUserSettings",
         {"tbTimekeepingUserRights",
          [&](QWidget* w) {
              // a user other than the one logged in, his access row shown and Edit
              auto* f = static_cast<frmUserSettings*>(w);
              for (int r = 1; r < f->mshFileValue->Rows(); ++r)
                  if (f->mshFileValue->TextMatrix(r, 0) != Ctx().gUserId) {
                      f->mshFileValue->setRow(r);
                      break;
                  }
              f->PickUser();
              f->mshDepartment->setRow(1);
              f->mshDepartment_Click();
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              // the tick of the first right on the Activities list clicked
              auto* f = static_cast<frmUserSettings*>(w);
              f->mshDepartment->setRow(1);
              f->mshDepartment_Click();
              f->cmdEdit_Click();
              f->mshlist[2]->setRow(1);
              f->mshlist[2]->setCol(0);
              f->mshlist_Click(2);
          }}},
        {"frmLateScheduleEntry",
         {"tbtMultiSched_LatePayroll",
          [&](QWidget* w) {
              // an employee listed with rows on the payroll date the screen proposes
              auto* f = static_cast<frmLateScheduleEntry*>(w);
              const QString payroll = f->dtpPayrollDate->Date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
              for (int r = 1; r < f->mshlist->Rows(); ++r)
                  if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '%1' AND "
                                            "PayrollDate = '%2'")
                                 .arg(f->mshlist->TextMatrix(r, 0), payroll))
                          .toInt() > 0) {
                      f->mshlist->setRow(r);
                      f->mshlist_Click();
                      return;
                  }
              ADD_FAILURE() << "no employee listed with late-payroll rows on " << payroll.toStdString();
          },
          [&](QWidget* w) {
              // a remark typed on the first row
              auto* f = static_cast<frmLateScheduleEntry*>(w);
              f->mshList1->setRow(1);
              f->mshList1->setCol(f->Entry().Col(entrygrid::Role::Remarks));
              f->mshList1_Click();
              type(f->txtEntry, QStringLiteral(" Z"));
          }}},
        {"frmOutbaseDTR",
         {"tbtLogSheet",
          [&](QWidget* w) {
              // an employee with an outbase pair picked from the list, the pair chosen, and Edit
              auto* f = static_cast<frmOutbaseDTR*>(w);
              Fenwood::ScriptedChooser pick;
              pick.Pick(Scalar(QStringLiteral("SELECT i.Empnum FROM tbtLogSheet i JOIN tbtLogSheet o ON o.Empnum = i.Empnum "
                                              "AND o.EntryMode = 'B' AND o.Direction = 'O' AND o.LogDate > i.LogDate "
                                              "WHERE i.EntryMode = 'B' AND i.Direction = 'I' ORDER BY i.Empnum LIMIT 1")));
              f->cmdShowList_Click();
              const auto outbase = [f](int r, const char* direction) {
                  return f->mshDTR->TextMatrix(r, 3) == QLatin1String(direction) && f->mshDTR->TextMatrix(r, 5) == QLatin1String("Y");
              };
              for (int r = 1; r + 1 < f->mshDTR->Rows(); ++r)
                  if (outbase(r, "I") && outbase(r + 1, "O")) {
                      f->mshDTR->setRow(r);
                      f->mshDTR_Click();
                      break;
                  }
              f->cmdEdit_Click();
          },
          [&](QWidget* w) {
              // its time-out a minute earlier
              auto* f = static_cast<frmOutbaseDTR*>(w);
              const QString format = QStringLiteral("MM/dd/yyyy HH:mm");
              const QDateTime out = QDateTime::fromString(f->dtpFileValue[1]->Text(), format);
              f->dtpFileValue[1]->setDigits(out.addSecs(-60).toString(format));
          }}},
        {"frmScheduleENtryTabular_New",
         {"tbtMultiSched",
          [&](QWidget* w) {
              // a department with open days in the current period picked from the list, and Refresh
              auto* f = static_cast<frmScheduleENtryTabular_New*>(w);
              Fenwood::ScriptedChooser pick;
              pick.Pick(Scalar(QStringLiteral(
                  "SELECT m.DepartmentCode FROM tbtMultiSched ms JOIN tbcMaster m ON m.Empnum = ms.Empnum "
                  "JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' WHERE ms.Posted = '0' AND ms.sDate >= p.PeriodStart "
                  "AND ms.sDate <= p.PeriodEnd AND m.EmployeeStatusCode = '1' ORDER BY m.DepartmentCode LIMIT 1")));
              f->cmdShowList_Click(2);
              f->cmdSearch_Click();
          },
          [&](QWidget* w) {
              // an open day of one stored row in the period: another shift of one row a day typed
              // over its code, and Enter
              auto* f = static_cast<frmScheduleENtryTabular_New*>(w);
              const std::optional<QDateTime> periodStart = ParseDateTime(Ctx().gPayrollSetup().StartDate());
              ASSERT_TRUE(periodStart.has_value());
              for (const GridRow& row : f->GridRows()) {
                  const std::optional<QDate> first = ParseDate(row.firstDay);
                  for (int k = 0; first && k < f->ShownDays() && k < int(row.cells.size()); ++k) {
                      const GridCell& cell = row.cells[size_t(k)];
                      const QDate day = first->addDays(k);
                      if (day < periodStart->date() || cell.posted != QLatin1String("0") || cell.code.isEmpty() ||
                          cell.code.contains(QLatin1Char('/')) ||
                          Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '%1' AND sDate = '%2'")
                                     .arg(row.empnum, day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))))
                                  .toInt() != 1)
                          continue;
                      int r = 1;
                      while (r < f->mshlist->Rows() && f->mshlist->TextMatrix(r, 0) != row.empnum) ++r;
                      f->mshlist->setRow(r);
                      f->mshlist->setCol(schedgrid::CodeCol(k));
                      f->mshlist_Click();
                      f->txtSchedCode->clear();
                      QTest::keyClicks(f->txtSchedCode,
                                       Scalar(QStringLiteral("SELECT Code FROM tbcShifts WHERE Status = '1' AND RestDay = 0 "
                                                             "AND BoutHH = BinHH AND BoutMM = BinMM AND Code <> '%1' "
                                                             "ORDER BY Code LIMIT 1")
                                                  .arg(cell.code)));
                      int enter = 13;
                      f->txtSchedCode_KeyDown(enter, 0);
                      return;
                  }
              }
              ADD_FAILURE() << "no open day of one row in the period on the grid";
          }}},
    };
    // One press of `button` on `screen` (named `name`), checked: after it either every table is
    // as it was and the last message says that nothing was done, or rows were written and a
    // success message says so, with the count written when it gives one. With nothing edited a
    // save that writes rows is a fault whatever it says.
    QMap<QString, int> written;   // the last press's rows written, by table
    QStringList lastTables;
    const auto press = [&](const QString& name, QAbstractButton* button, YesToAll& boxes, bool nothingEdited) {
        boxes.shown.clear();
        written.clear();
        lastTables.clear();
        const auto before = test::DumpTables(db);
        try {
            button->click();
        } catch (const UnexpectedMessageBox&) {
        }
        QApplication::processEvents();
        const auto after = test::DumpTables(db);
        // The rows written: for each table changed, the rows it gained or lost (a row
        // written over counts once); the user log is the record of the work, not the work.
        int most = 0;   // the most rows written to one table
        QSet<QString> employees;   // the employees whose rows were written
        QStringList& tables = lastTables;
        for (const auto& [table, rows] : after) {
            if (table == QLatin1String("tbtuserlogs")) continue;
            const QStringList added = test::RowsAdded(before, after, table), removed = test::RowsRemoved(before, after, table);
            const int n = int(std::max(added.size(), removed.size()));
            if (n == 0) continue;
            most = std::max(most, n);
            written[table] = n;
            tables << QStringLiteral("%1 (%2)").arg(table).arg(n);
            const QStringList columns = db.cn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table))->FieldNames();
            qsizetype empnum = -1;
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (columns[i].compare(QLatin1String("Empnum"), Qt::CaseInsensitive) == 0) empnum = i;
            if (empnum >= 0)
                for (const QString& row : added + removed) employees.insert(row.split(QLatin1Char('|')).value(empnum));
        }
        QStringList said;
        QString last;
        for (const YesToAll::Box& b : boxes.shown) {
            said << b.prompt;
            if (!IsQuestion(b.style)) last = b.prompt;
        }
        const QString heard = said.join(QStringLiteral(" | "));
        if (kEditsOfTheScreen.contains(name)) {
            if (most > 0 || last.contains(QStringLiteral("success"), Qt::CaseInsensitive))
                faults << QStringLiteral("%1: an edit of the screen wrote %2 or claimed success: %3")
                              .arg(name, tables.join(", "), heard);
            return;
        }
        if (most == 0) {
            if (last.contains(QStringLiteral("success"), Qt::CaseInsensitive))
                faults << QStringLiteral("%1: success said, nothing written: %2").arg(name, heard);
            else if (last.isEmpty() || !SaysNothingWasDone(last))
                faults << QStringLiteral("%1: nothing written and no message says so: \"%2\"").arg(name, heard);
            return;
        }
        if (nothingEdited && IsSave(button) && !kSavesOfAProposal.contains(name)) {
            faults << QStringLiteral("%1: a save with nothing edited wrote %2: \"%3\"").arg(name, tables.join(", "), heard);
            return;
        }
        if (!last.contains(QStringLiteral("success"), Qt::CaseInsensitive) &&
            !last.contains(QStringLiteral("saved"), Qt::CaseInsensitive) &&
            !last.contains(QStringLiteral("deleted"), Qt::CaseInsensitive)) {
            faults << QStringLiteral("%1: wrote %2 without saying so: \"%3\"").arg(name, tables.join(", "), heard);
            return;
        }
        // a count of rows, or of the employees' schedules written ("2 schedule(s) ...")
        static const QRegularExpression count(QStringLiteral(R"(\b(\d+)\b( schedule| employee)?)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = count.match(last);
        if (!m.hasMatch()) return;
        counted << name;
        const int expected = m.captured(2).isEmpty() ? most : int(employees.size());
        if (m.captured(1).toInt() != expected)
            faults << QStringLiteral("%1: says %2, wrote %3: \"%4\"").arg(name, m.captured(1), tables.join(", "), last);
    };
    for (const CommandInfo& c : CommandTable::Rows()) {
        if (c.kind != CommandKind::Screen || seen.contains(c.screen)) continue;
        seen.insert(c.screen);
        if (kNotHeadless.count(c.key)) continue;
        SCOPED_TRACE(c.key.toStdString());
        YesToAll boxes;
        CloseEveryList lists;
        main->RunCommand(c.key);
        QApplication::processEvents();
        QPointer<QWidget> screen = OpenScreen(c.screen);
        if (!screen) continue;   // (refused by its guard on the demo: the boxes say why)
        bool screenEdited = false;   // a row taken off the screen is an edit its Save writes
        for (const QPointer<QAbstractButton>& button : WritingButtons(screen)) {
            if (!screen || !button || !button->isEnabled() || !button->isVisibleTo(screen)) continue;
            const QString name = c.screen + QLatin1Char('/') + button->objectName();
            crawled << name;
            press(name, button, boxes, !screenEdited);
            screenEdited = screenEdited || kEditsOfTheScreen.contains(name);
        }
        // A copy with its employees chosen ("Select All" ticked), pressed again.
        if (screen)
            for (auto* all : screen->findChildren<QCheckBox*>())
                if (all->isEnabled() && all->isVisibleTo(screen) && !all->isChecked() &&
                    all->text().remove(QLatin1Char('&')).contains(QStringLiteral("Select All"), Qt::CaseInsensitive)) {
                    all->click();
                    for (const QPointer<QAbstractButton>& b : WritingButtons(screen))
                        if (b && b->isEnabled() && b->isVisibleTo(screen) && b->objectName().contains(QStringLiteral("Copy"))) {
                            const QString name = c.screen + QLatin1Char('/') + b->objectName() + QStringLiteral(" (all chosen)");
                            edited << name;
                            press(name, b, boxes, false);
                        }
                    break;
                }
        // Then one edited save: a field of what the Save writes changed, then Save; it must
        // write that change to the screen's table.
        if (screen) {
            QPointer<QAbstractButton> save;
            for (const QPointer<QAbstractButton>& b : WritingButtons(screen))
                if (b && IsSave(b) && b->isVisibleTo(screen)) {
                    save = b;
                    break;
                }
            if (save) {
                withSave << c.screen;
                const auto edit = edits.find(c.screen);
                if (edit != edits.end()) {
                    const QString table = QString::fromLatin1(edit->second.table);
                    const QStringList keyColumns = KeyColumns(table);
                    QStringList picked;   // the key of the row the pick showed, box by box
                    if (edit->second.show) {
                        edit->second.show(screen);
                        QApplication::processEvents();
                        for (QLineEdit* box : KeyBoxes(screen, table, keyColumns)) picked << box->text().trimmed();
                        if (save->isEnabled()) {
                            crawled << c.screen + QLatin1Char('/') + save->objectName() + QStringLiteral(" (a row shown)");
                            press(crawled.back(), save, boxes, true);
                        }
                    }
                    edit->second.change(screen);
                    QApplication::processEvents();
                    const QString name = c.screen + QLatin1Char('/') + save->objectName() + QStringLiteral(" (edited)");
                    if (!save->isEnabled()) {
                        faults << QStringLiteral("%1: Save not enabled after the change").arg(name);
                    } else {
                        edited << name;
                        press(name, save, boxes, false);
                        if (written.value(table.toLower()) == 1) savedEdits << c.screen;
                        else
                            faults << QStringLiteral("%1: the change was not written to %2 as one row (wrote: %3)")
                                          .arg(name, table, lastTables.join(", "));
                    }
                    // Then the key typed: the screen opened afresh, the key of the row the pick
                    // showed typed into its key boxes (those of the table's key columns that
                    // take typing), each left with Tab. It loads the row as the pick does: Save
                    // with nothing edited writes nothing; a second client changes that row, the
                    // same field is changed on the screen, and Save writes nothing and says
                    // that another user changed it.
                    if (!picked.isEmpty() && !picked.value(0).isEmpty()) {
                        Close(screen);
                        Screens().UnloadAll();
                        main->RunCommand(c.key);
                        QApplication::processEvents();
                        screen = OpenScreen(c.screen);
                        const QList<QLineEdit*> keyBoxes = screen ? KeyBoxes(screen, table, keyColumns) : QList<QLineEdit*>{};
                        bool typed = false;
                        for (int k = 0; k < keyBoxes.size(); ++k) {
                            QLineEdit* box = keyBoxes[k];
                            if (picked.value(k).isEmpty() || !box->isEnabled() || box->isReadOnly() || !box->isVisibleTo(screen))
                                continue;
                            box->setFocus();
                            box->selectAll();
                            QTest::keyClicks(box, picked.value(k));
                            if (box->hasFocus()) {
                                QTest::keyClick(box, Qt::Key_Tab);
                            } else {
                                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                                QApplication::sendEvent(box, &out);
                            }
                            QApplication::processEvents();
                            typed = true;
                        }
                        save.clear();
                        if (typed)
                            for (const QPointer<QAbstractButton>& b : WritingButtons(screen))
                                if (b && IsSave(b) && b->isVisibleTo(screen)) {
                                    save = b;
                                    break;
                                }
                        if (save && save->isEnabled()) {
                            const QString typedName = c.screen + QLatin1Char('/') + save->objectName() + QStringLiteral(" (key typed)");
                            typedKeys << c.screen;
                            crawled << typedName;
                            press(typedName, save, boxes, true);
                            // the row shown, changed by a second client: its first column outside
                            // the key, a date a day earlier or a text with a letter more
                            QStringList where;
                            for (int k = 0; k < keyColumns.size(); ++k)
                                where << QStringLiteral("%1 = '%2'").arg(keyColumns[k], picked.value(k));
                            const RecordsetPtr row =
                                db.cn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.join(" AND ")));
                            QString column, value;
                            if (!row->AtEnd())
                                for (const QString& f : row->FieldNames())
                                    if (!keyColumns.contains(f, Qt::CaseInsensitive)) {
                                        column = f;
                                        const QString stored = row->Fields(f).Text();
                                        const QDateTime when = QDateTime::fromString(stored.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                                        value = when.isValid() ? when.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                               : stored + QLatin1Char('X');
                                        break;
                                    }
                            row->Close();
                            if (column.isEmpty()) {
                                faults << QStringLiteral("%1: the typed key's row is not stored").arg(typedName);
                            } else {
                                other->Execute(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4")
                                                   .arg(table, column, value, where.join(" AND ")));
                                edit->second.change(screen);
                                QApplication::processEvents();
                                const QString staleName = typedName + QStringLiteral(" (changed by another user)");
                                crawled << staleName;
                                if (save && save->isEnabled()) press(staleName, save, boxes, false);
                                QStringList heard;
                                for (const YesToAll::Box& b : boxes.shown) heard << b.prompt;
                                if (!written.isEmpty())
                                    faults << QStringLiteral("%1: wrote %2 over another user's change: %3")
                                                  .arg(staleName, lastTables.join(", "), heard.join(" | "));
                                else if (!heard.join(' ').contains(QStringLiteral("another user"), Qt::CaseInsensitive))
                                    faults << QStringLiteral("%1: wrote nothing without saying another user changed the row: %2")
                                                  .arg(staleName, heard.join(" | "));
                            }
                        }
                    }
                }
            }
        }
        Close(screen);
        Screens().UnloadAll();
    }
    closer.stop();
    std::printf("keys typed: %s\n", qPrintable(typedKeys.join(' ')));
    EXPECT_FALSE(typedKeys.isEmpty());
    std::printf("crawled %d buttons: %s\nscreens with a Save: %s\nedited saves: %s\ncounts checked: %s\nmodal windows closed unanswered: %s\n",
                int(crawled.size()), qPrintable(crawled.join(' ')), qPrintable(QStringList(withSave.begin(), withSave.end()).join(' ')), qPrintable(edited.join(' ')), qPrintable(counted.join(' ')),
                qPrintable(modals.join(' ')));
    EXPECT_GT(crawled.size(), 10);
    // every screen with a Save made an edited save that wrote its change, or is named with why not
    QStringList unedited;
    for (const QString& screen : withSave)
        if (!savedEdits.contains(screen) && !kNoEditedSave.count(screen)) unedited << screen;
    unedited.sort();
    EXPECT_TRUE(unedited.isEmpty()) << "screens with a Save and no edited save that wrote: " << unedited.join(", ").toStdString();
    // and every screen given an edited save was crawled with its Save (one its guard refused
    // on the demo, or whose Save stayed out of sight, made none)
    QStringList notReached;
    for (const auto& [screen, edit] : edits)
        if (!withSave.contains(screen)) notReached << screen;
    EXPECT_TRUE(notReached.isEmpty()) << "edited saves never made, their screen not crawled with a Save: "
                                      << notReached.join(", ").toStdString();
    // the count of a copy's message is held against the rows it wrote
    EXPECT_TRUE(std::any_of(counted.begin(), counted.end(), [](const QString& n) { return n.contains(QStringLiteral("Copy")); }))
        << counted.join(' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

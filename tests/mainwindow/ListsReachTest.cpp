// Every list of employees, departments and sections the program shows, as the demo's two level-02
// users see them: the nursing timekeeper holds the nursing service whole and of the laboratory its
// section LAB1 only, the head of Security his department whole. Each list shows exactly what the
// user's access rows reach of what the list itself holds (its report group, its active employees,
// the employees with a fixed schedule ...): an employee of a department held whole, or of a section
// held; a department of an access row; a section of a department held whole, or held itself. And
// the crawl: every screen his menu opens and every report, read whole, shows nothing else.
#include "core/CommandTable.h"
#include "core/UserContext.h"
#include "latepayroll/Registration.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "mainwindow/frmMDIMain.h"
#include "latepayroll/frmPendingChangeSchedule.h"
#include "processing/frmAbsentForCheck.h"
#include "punchlogs/frmRegisterFingerPrint.h"
#include "toplevel/FrmLiveLogs.h"
#include "toplevel/TopLevelActions.h"
#include "overtime/Registration.h"
#include "overtime/frmOvertimeEntry.h"
#include "periods/Registration.h"
#include "periods/frmDepartmentCutOff.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "punchlogs/Registration.h"
#include "reports/ReportCatalogue.h"
#include "reports/Registration.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "shifts/Registration.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "suite/ListChooser.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "toplevel/Registration.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QString kListsPassword = QStringLiteral("demo-lists-password");

// An employee `m` the user ?1 reaches.
const QString kReachedByRows = QStringLiteral(
    "EXISTS (SELECT 1 FROM tbUserSettings u WHERE u.UserID = ?1 AND u.DepartmentCode = m.DepartmentCode "
    "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = m.SectionCode))");

// The crawl's list chooser: records every list shown and answers with what the crawl asks for
// (the first or the last row offered, a given code), else closes it.
class CrawlChooser : public Fenwood::ListChooser {
public:
    enum class Answer { Close, First, Last };
    Answer answer = Answer::Close;
    std::deque<QString> codes;   // answered first, in order, when offered
    QList<Fenwood::ListRequest> shown;
    std::optional<QString> Choose(const Fenwood::ListRequest& request) override
    {
        shown << request;
        if (!codes.empty()) {
            const QString code = codes.front();
            codes.pop_front();
            return code;
        }
        if (request.rows.empty() || answer == Answer::Close) return std::nullopt;
        return (answer == Answer::First ? request.rows.front() : request.rows.back()).value(0);
    }

private:
    ScopedService<Fenwood::ListChooser> m_installed{&Fenwood::SetListChooser, this};
};

// The crawl's message boxes: recorded, and answered with what does nothing (No, Cancel).
class CrawlMessages : public MessageService {
public:
    QStringList shown;
    int Show(const QString& prompt, int style, const QString&) override
    {
        shown << prompt;
        switch (style & 7) {
        case vbOKOnly: return vbOK;
        case vbYesNo: return vbNo;
        case vbAbortRetryIgnore: return vbAbort;
        default: return vbCancel;
        }
    }
    std::optional<QString> Input(const QString& prompt, const QString&, const QString&) override
    {
        shown << prompt;
        return std::nullopt;
    }

private:
    ScopedService<MessageService> m_installed{&SetMessageService, this};
};

// Every text a window shows: its grids' cells, its lists' and boxes' items, its boxes and labels.
QStringList TextsOf(QWidget* window)
{
    QStringList out;
    const auto model = [&](const QAbstractItemModel* m, const QModelIndex& parent, auto&& self) -> void {
        for (int r = 0; r < m->rowCount(parent); ++r)
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                out << m->data(i).toString();
                if (c == 0 && m->hasChildren(i)) self(m, i, self);
            }
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (auto* g = qobject_cast<FlexGrid*>(w)) {
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (v->model() && !qobject_cast<QComboBox*>(v->parentWidget())) model(v->model(), QModelIndex(), model);
        } else if (auto* b = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
            out << b->currentText();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            out << e->text();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            out << l->text();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            out << t->toPlainText();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            out << t->toPlainText();
        }
    }
    return out;
}

// What a report shows: the values of its rows.
QStringList RowsOf(const frmReportViewer* viewer)
{
    QStringList out;
    for (const QVariantList& row : viewer->Report()->Rows())
        for (const QVariant& v : row) out << v.toString();
    return out;
}

class ListsReach : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(60, kListsPassword); }
    void TearDown() override
    {
        frmReportOption::Instance().Reset();
        test::RealStartUp::TearDown();
    }

    // Logs in the demo's level-02 user of `department` with the report group of his own record.
    frmMDIMain* LogInAsHeadOf(const QString& department)
    {
        user = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = ?1"), {department});
        group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {user});
        return LogIn();
    }
    // Logs in an engineering employee made a user below the level that reaches every department,
    // whose access rows were all deleted (his password and menu rights stay, as the nursing
    // timekeeper's), in the nursing timekeeper's report group.
    frmMDIMain* LogInWithoutAccessRow()
    {
        const QString timekeeper =
            Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'NUR'"));
        user = Scalar(QStringLiteral("SELECT MIN(Empnum) FROM tbcMaster WHERE DepartmentCode = 'ENG' AND EmployeeStatusCode = '1'"));
        group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {timekeeper});
        srv->engine().execute(QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) "
                                             "SELECT ?1, 'Engineering Clerk', AccessGroup, PasswordHash, IsActive FROM tbPasswordMain "
                                             "WHERE EmployeeID = ?2"),
                              {user, timekeeper});
        srv->engine().execute(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) "
                                             "SELECT ?1, GroupNo, Code, Status FROM tbTimekeepingUserRights WHERE UserID = ?2"),
                              {user, timekeeper});
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ?1"), {user}) != QLatin1String("0")) return nullptr;
        return LogIn();
    }
    frmMDIMain* LogIn()
    {
        if (user.isEmpty()) return nullptr;
        login.Enter(user, kListsPassword);
        lists.Pick(group);
        if (!StartUp(options)) return nullptr;
        RegisterOvertime();
        RegisterScheduleEntry();
        RegisterLatePayroll();
        RegisterProcessing();
        RegisterShifts();
        RegisterPeriods();
        RegisterReports();
        return MainForm();
    }
    QStringList Column(const QString& sqlite)
    {
        QStringList out;
        for (const QVariantList& r : srv->engine().query(sqlite, {user, group}).rows) out << r[0].toString();
        out.sort();
        out.removeDuplicates();
        return out;
    }
    // The employees of `of` (a condition on tbcMaster m, ?2 the report group) that the user reaches.
    QStringList ReachedEmployees(const QString& of)
    {
        return Column(QStringLiteral("SELECT m.Empnum FROM tbcMaster m WHERE ") + of + QStringLiteral(" AND ") + kReachedByRows);
    }
    QStringList ReachedDepartments()
    {
        return Column(QStringLiteral("SELECT d.Code FROM tbcDepartment d WHERE EXISTS (SELECT 1 FROM tbUserSettings u "
                                     "WHERE u.UserID = ?1 AND u.DepartmentCode = d.Code)"));
    }
    QStringList ReachedSections()
    {
        return Column(QStringLiteral("SELECT s.Code FROM tbcSectionCode s WHERE EXISTS (SELECT 1 FROM tbUserSettings u "
                                     "WHERE u.UserID = ?1 AND u.DepartmentCode = s.DepartmentCode "
                                     "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = s.Code))"));
    }
    QStringList ReachedSectionsOf(const QString& department)
    {
        QStringList sections = ReachedSections();
        const QStringList of = Column(QStringLiteral("SELECT Code FROM tbcSectionCode WHERE DepartmentCode = '") + department +
                                      QStringLiteral("'"));
        sections.erase(std::remove_if(sections.begin(), sections.end(), [&](const QString& c) { return !of.contains(c); }),
                       sections.end());
        return sections;
    }
    // The codes the last pick list offered.
    QStringList Offered()
    {
        QStringList codes = lists.Codes(int(lists.Shown.size()) - 1);
        codes.sort();
        return codes;
    }
    template <class Screen> Screen* Run(const char* key)
    {
        MainForm()->RunCommand(QString::fromLatin1(key));
        return Screens().Find<Screen>();
    }

    // Every list, with what it holds before the user's reach is applied.
    void EveryListShowsWhatTheAccessRowsReach()
    {
        const QString active = QStringLiteral("m.EmployeeStatusCode = '1' AND m.ReportGroupCode = ?2");
        struct EmployeeList {
            const char* list;
            std::function<QStringList()> shown;
            QString holds;
        };
        const std::vector<EmployeeList> employeeLists = {
            {"overtime entry", [&] { return Shown(Run<frmOvertimeEntry>("keyOvertimeEntry")->mshlist); }, active},
            {"dated schedule entry", [&] { return Shown(Run<frmMultipleScheduleEntry>("keyMultipleScheduleEntry")->mshlist); }, active},
            {"late-payroll schedule entry", [&] { return Shown(Run<frmLateScheduleEntry>("keyFileScheduleLatePayroll")->mshlist); },
             active},
            {"process DTR", [&] { return Shown(Run<frmProcessDTR>("keyProcessDTR")->mshEmpList); }, active},
            {"individual upload",
             [&] { return Shown(Run<frmUploadToPayrollIndividual>("keyUploadToPayrollIndividual")->mshlist); }, active},
            {"weekly fixed schedule", [&] { return Shown(Run<frmBuildFixedSchedule>("keyFixedScheduleEntry")->mshlist); },
             QStringLiteral("m.ReportGroupCode = ?2 AND m.Empnum IN (SELECT Empnum FROM tbtFixedSchedule)")},
            {"school-year timetable",
             [&] { return Shown(Run<frmFixedScheduleMultiple>("keyFixedScheduleEntryMultiple")->mshEmpList); },
             QStringLiteral("m.ReportGroupCode = ?2 AND m.Empnum IN (SELECT Empnum FROM tbtFixedSchedule_Multiple)")},
            {"report employee pick", [&] {
                 auto* f = Run<frmReportOptionForm>("keyDTR");
                 lists.Close();
                 f->cmdShowList_Click(0);
                 return Offered();
             },
             QStringLiteral("1 = 1")},
        };
        for (const EmployeeList& l : employeeLists) {
            SCOPED_TRACE(l.list);
            EXPECT_EQ(l.shown(), ReachedEmployees(l.holds));
        }

        // The department grid: every department he may open, as opened, picked and searched again.
        auto* grid = Run<frmScheduleENtryTabular_New>("keyScheduleEntry");
        ASSERT_TRUE(grid);
        for (const QString& department : ReachedDepartments()) {
            SCOPED_TRACE(department.toStdString());
            lists.Pick(department);
            grid->cmdShowList_Click(2);
            EXPECT_EQ(Offered(), ReachedDepartments());
            const QStringList expected = ReachedEmployees(active + QStringLiteral(" AND m.DepartmentCode = '") + department + "'");
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(Shown(grid->mshlist), expected);
            grid->cmdSearch_Click();
            EXPECT_EQ(Shown(grid->mshlist), expected);
        }
        // the section pick offers the sections he reaches of the department in the box
        lists.Close();
        grid->cmdShowList_Click(0);
        EXPECT_EQ(Offered(), ReachedSectionsOf(grid->txtFileValue[2]->text()));

        // The department and section picks of the report screen and of the cut-off screen.
        auto* report = Run<frmReportOptionForm>("keyDTR");
        auto* cutOff = Run<frmDepartmentCutOff>("keyDepartmentCutoff");
        struct Pick {
            const char* list;
            std::function<void()> open;
            QStringList expected;
        };
        for (const Pick& p : {Pick{"report departments", [&] { report->cmdShowList_Click(2); }, ReachedDepartments()},
                              Pick{"report sections", [&] { report->cmdShowList_Click(5); },
                                   ReachedSectionsOf(report->txtReport[2]->text())},
                              Pick{"cut-off departments", [&] { cutOff->cmdShowList_Click(2); }, ReachedDepartments()}}) {
            SCOPED_TRACE(p.list);
            lists.Close();
            p.open();
            EXPECT_EQ(Offered(), p.expected);
        }
        EXPECT_EQ(lists.Pending(), 0);
        EXPECT_EQ(msgs.Pending(), 0);
    }

    // What the demo holds and whether the user reaches it: employee numbers, department and
    // section codes (each a word of a text), department and section names (a whole text).
    void LearnTheReach()
    {
        const QStringList employees = ReachedEmployees(QStringLiteral("1 = 1"));
        const QStringList departments = ReachedDepartments(), sections = ReachedSections();
        for (const QString& e : Column(QStringLiteral("SELECT Empnum FROM tbcMaster"))) codes.insert(e, employees.contains(e));
        for (const QVariantList& r : srv->engine().query(QStringLiteral("SELECT Code, Description FROM tbcDepartment")).rows) {
            codes.insert(r[0].toString(), departments.contains(r[0].toString()));
            names.insert(r[1].toString(), departments.contains(r[0].toString()));
        }
        for (const QVariantList& r : srv->engine().query(QStringLiteral("SELECT Code, Description FROM tbcSectionCode")).rows) {
            codes.insert(r[0].toString(), sections.contains(r[0].toString()));
            names.insert(r[1].toString(), sections.contains(r[0].toString()));
        }
        // Employees by their names as the screens show them ("Lastname, Firstname Middlename"); a
        // name two employees on both sides of the reach carry says nothing.
        QSet<QString> both;
        for (const QVariantList& r : srv->engine().query(QStringLiteral(
                 "SELECT Empnum, ifnull(Lastname, '') || ', ' || ifnull(Firstname, '') || ' ' || ifnull(Middlename, '') FROM tbcMaster")).rows) {
            const QString name = r[1].toString().trimmed();
            const bool reached = employees.contains(r[0].toString());
            if (names.contains(name) && names.value(name) != reached) both.insert(name);
            names.insert(name, reached);
        }
        for (const QString& name : both) names.remove(name);
        // A code that is also a holiday's or a shift's ("LAB", Labor Day) says nothing by itself:
        // such a department is known by its name.
        for (const QString& other : Column(QStringLiteral("SELECT Code FROM tbcHoliday UNION SELECT Code FROM tbcShifts")))
            codes.remove(other);
    }
    // Records each text of `where` that names an employee, department or section the user does
    // not reach; counts those he reaches.
    void Read(const QString& where, const QStringList& texts)
    {
        static const QRegularExpression between(QStringLiteral("[^A-Za-z0-9]+"));
        for (const QString& text : texts) {
            QStringList found;
            if (auto n = names.constFind(text.trimmed()); n != names.cend()) found << n.key();
            for (const QString& word : text.split(between, Qt::SkipEmptyParts))
                if (codes.contains(word)) found << word;
            for (const QString& f : found) {
                if (codes.value(f, names.value(f))) ++seen;
                else leaks.insert(where + QStringLiteral(": ") + f + QStringLiteral(" in \"") + text.left(80) + QStringLiteral("\""));
            }
        }
    }
    void ReadNewViewers(const QString& where, qsizetype before)
    {
        const QList<frmReportViewer*> viewers = Reports().Viewers();
        for (qsizetype v = before; v < viewers.size(); ++v) {
            rowsRead += viewers[v]->Report()->Rows().size();
            Read(where + QStringLiteral(" (report)"), RowsOf(viewers[v]));
            viewers[v]->close();
        }
    }
    QWidget* LoadedScreen(const QString& screenClass)
    {
        for (QWidget* w : Screens().LoadedWindows())
            if (QString::fromLatin1(w->metaObject()->className()).split(QStringLiteral("::")).last() == screenClass) return w;
        return nullptr;
    }

    // The keys a crawl cannot open with nobody at the screen, and why. None today: every screen of
    // the two users' menus opens headless, and a modal dialog one opens is read and closed by the
    // crawl (the report viewers open apart and are read as reports).
    const std::map<QString, QString> kNotHeadless = {};
    // Screens that show the whole organisation by design.
    const std::map<QString, QString> kOrganisationWide = {
        {"keyImportDTR", "the import reads the clocks' punches of every employee, as the site's clock pull; its corrections "
                         "answer to the reach"}};

    // As the logged-in user, under every report group he may switch to: every screen a command key
    // of his menu opens, from the dispatcher's own table, is opened (as the menu and the toolbar
    // open it) and read (its grids, lists, boxes and labels, every pick list its "..." buttons
    // offer, closed, then answered with their first and their last row, what its view and search buttons
    // show, every message and dialog); every report of the catalogue is run from its parameter
    // screen for each department the user holds, and every report shown directly is shown. No
    // employee number, department or section the user does not reach may appear. A key his rights
    // leave out of his menu (or that no menu offers) is not his to open: choosing it opens nothing.
    // Actions (the uploads, the lock) write rather than show, and are walked by the tests of each.
    void CrawlEveryScreenAndReport()
    {
        RegisterTopLevel();
        RegisterPunchLogs();
        LearnTheReach();
        CrawlChooser chooser;
        CrawlMessages messages;
        QString where;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                Read(where + QStringLiteral(" (dialog)"), TextsOf(modal));
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
                else modal->close();
            }
        });
        closer.start(20);
        const auto readChoices = [&](qsizetype from) {
            for (qsizetype i = from; i < chooser.shown.size(); ++i) {
                QStringList cells;
                for (const QStringList& row : chooser.shown[i].rows) cells << row;
                Read(where + QStringLiteral(" (list ") + chooser.shown[i].list + QStringLiteral(")"), cells);
            }
        };
        const auto readMessages = [&](qsizetype from) { Read(where + QStringLiteral(" (message)"), messages.shown.mid(from)); };

        QStringList unregistered, notHis, refused;
        KeyedMenu* menu = MainForm()->xpTimekeepingMenu;
        // the machine number two employees carry, and of its holders one he does not reach
        const QString shared = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster GROUP BY MachineNum HAVING COUNT(*) > 1"));
        ASSERT_FALSE(shared.isEmpty());
        QString unreached;
        for (const QString& e : Column(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE MachineNum = '") + shared + "'"))
            if (!codes.value(e)) unreached = e;
        ASSERT_FALSE(unreached.isEmpty());
        int typedInto = 0;
        // Under every report group he may switch to (each screen lists the group worked in).
        const CommandAction switchGroup = ActionOf(QStringLiteral("keySwitchReportGroup"));
        ASSERT_TRUE(switchGroup);
        chooser.answer = CrawlChooser::Answer::Close;
        switchGroup();
        // (a group whose timekeeping is locked for the payroll date is not his to switch to)
        const QStringList groups = [&] {
            QStringList codes;
            for (const QStringList& row : chooser.shown.back().rows)
                if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtlocksettings WHERE ReportGroupCode = ?2 AND Status = 'A'"),
                           {user, row.value(0)}) == QLatin1String("0"))
                    codes << row.value(0);
            return codes;
        }();
        ASSERT_GT(groups.size(), 1);
        for (const QString& group : groups)
        for (const CommandInfo& c : CommandTable::Rows()) {
            if (c.kind != CommandKind::Screen || kNotHeadless.count(c.key) || kOrganisationWide.count(c.key)) continue;
            SCOPED_TRACE((c.key + QLatin1Char(' ') + group).toStdString());
            if (!HasOpener(c) && !unregistered.contains(c.key)) unregistered << c.key;
            if (Ctx().gReportGroupCode != group) {
                chooser.codes = {group};
                switchGroup();
                ASSERT_EQ(Ctx().gReportGroupCode, group);
            }
            where = c.key;
            where += QStringLiteral(" (group ") + group + QLatin1Char(')');
            const qsizetype lists0 = chooser.shown.size(), messages0 = messages.shown.size(), viewers0 = Reports().Viewers().size();
            chooser.answer = CrawlChooser::Answer::Close;
            if (!menu->ChooseKey(c.key)) {
                if (!notHis.contains(c.key)) notHis << c.key;
                EXPECT_EQ(LoadedScreen(c.screen), nullptr);
                continue;
            }
            QPointer<QWidget> screen = LoadedScreen(c.screen);
            if (!screen && !refused.contains(c.key)) refused << c.key;
            for (auto answer : {CrawlChooser::Answer::Close, CrawlChooser::Answer::First, CrawlChooser::Answer::Last}) {
                if (!screen) break;
                Read(where, TextsOf(screen));
                chooser.answer = answer;
                for (QPushButton* b : screen->findChildren<QPushButton*>()) {
                    if (!screen) break;
                    if (!b->objectName().startsWith(QLatin1String("cmdShowList")) || !b->isEnabled()) continue;
                    b->click();
                    if (screen) Read(where, TextsOf(screen));
                }
            }
            for (const char* caption : {"Print/View", "View", "Search", "Refresh"}) {
                if (!screen) break;
                for (QPushButton* b : screen->findChildren<QPushButton*>()) {
                    if (!screen) break;
                    if (b->text().remove(QLatin1Char('&')) != QLatin1String(caption) || !b->isEnabled()) continue;
                    b->click();
                    if (screen) Read(where, TextsOf(screen));
                }
            }
            // Every box he can type into, once a screen: an employee he does not reach, and the
            // machine number two employees carry, then the screen's own searches.
            for (const QString& typed : {unreached, shared}) {
                if (group != groups.front()) break;
                for (QLineEdit* found : screen ? screen->findChildren<QLineEdit*>() : QList<QLineEdit*>()) {
                    QPointer<QLineEdit> box = found;
                    if (!screen || !box || !box->isEnabled() || box->isReadOnly() || !box->isVisibleTo(screen) ||
                        box->echoMode() != QLineEdit::Normal || qobject_cast<QComboBox*>(box->parentWidget()) ||
                        qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                        continue;
                    const QString before = box->text();
                    box->setText(typed);
                    emit box->editingFinished();
                    ++typedInto;
                    for (QPushButton* b : screen ? screen->findChildren<QPushButton*>() : QList<QPushButton*>()) {
                        if (!screen) break;
                        const QString caption = b->text().remove(QLatin1Char('&'));
                        const bool search = caption == QLatin1String("Search") || caption == QLatin1String("View") ||
                                            caption == QLatin1String("Print/View") || caption == QLatin1String("Refresh") ||
                                            b->objectName() == QLatin1String("cmdFind") || b->objectName() == QLatin1String("cmdSearch");
                        if (search && b->isEnabled()) b->click();
                    }
                    if (box) {
                        const QSignalBlocker quiet(box.data());
                        box->setText(before);
                    }
                    if (screen) Read(where + QStringLiteral(" (typed ") + typed + QLatin1Char(')'), TextsOf(screen));
                }
            }
            readChoices(lists0);
            readMessages(messages0);
            ReadNewViewers(where, viewers0);
            Screens().UnloadAll();
        }
        EXPECT_EQ(unregistered, QStringList()) << "keys whose screen is not registered";
        EXPECT_GT(typedInto, 20);

        // Every report of the catalogue, from its menu key, for each department the user holds
        // (a user who holds none with the department box as the screen leaves it: printing is
        // refused). On the first, the employee box is typed into: an employee he does not reach,
        // and the machine number two employees carry.
        QStringList departments = ReachedDepartments();
        const bool holdsNone = departments.isEmpty();
        if (holdsNone) departments << QString();
        for (const CatalogueEntry& e : ReportCatalogue()) {
            QString key;
            for (const CommandInfo& c : CommandTable::Rows())
                if (c.kind == CommandKind::Report && c.reportCode == e.code && key.isEmpty()) key = c.key;
            for (const QString& department : departments) {
                where = QStringLiteral("report %1 %2, %3").arg(e.code).arg(e.title, department);
                SCOPED_TRACE(where.toStdString());
                const qsizetype lists0 = chooser.shown.size(), messages0 = messages.shown.size(), viewers0 = Reports().Viewers().size();
                if (!key.isEmpty()) {
                    MainForm()->RunCommand(key);
                } else {
                    frmReportOption::Instance().setReportCode(e.code);
                    frmReportOption::Instance().Show();
                }
                auto* f = Screens().Find<frmReportOptionForm>();
                ASSERT_TRUE(f);
                if (e.needsScheduleCode) {
                    f->txtReport[4]->setText(QStringLiteral("VL"));
                    f->lblDescription[4]->setText(QStringLiteral("Vacation Leave"));
                }
                if (!department.isEmpty()) {
                    chooser.codes = {department};
                    f->cmdShowList_Click(2);
                }
                Read(where, TextsOf(f));
                if (&e == &ReportCatalogue().front() && department == departments.front())
                    for (const QString& typed : {unreached, shared}) {
                        chooser.answer = CrawlChooser::Answer::Close;
                        f->cmdShowList_Click(0);   // the employee option, its list closed
                        f->txtReport[0]->setText(typed);
                        emit f->txtReport[0]->editingFinished();
                        ++typedInto;
                        f->txtReport[0]->clear();
                        Read(where + QStringLiteral(" (typed ") + typed + QLatin1Char(')'), TextsOf(f));
                    }
                f->cmdOK_Click();
                EXPECT_EQ(Reports().Viewers().size(), viewers0 + (holdsNone ? 0 : 1))
                    << messages.shown.mid(messages0).join(" / ").toStdString();
                readChoices(lists0);
                readMessages(messages0);
                ReadNewViewers(where, viewers0);
                Screens().UnloadAll();
            }
        }
        // The reports shown directly.
        for (const CommandInfo& c : CommandTable::Rows()) {
            if (c.kind != CommandKind::DirectReport) continue;
            where = c.key;
            const qsizetype viewers0 = Reports().Viewers().size();
            MainForm()->RunCommand(c.key);
            EXPECT_EQ(Reports().Viewers().size(), viewers0 + 1) << c.key.toStdString();
            ReadNewViewers(where, viewers0);
        }
        closer.stop();

        QStringList found = leaks.values();
        found.sort();
        EXPECT_EQ(found, QStringList()) << "shown outside the user's reach";
        std::cout << "Screens not his to open: " << notHis.join(", ").toStdString() << "\n";
        std::cout << "Screens that refused him: " << refused.join(", ").toStdString() << "\n";
        // the crawl read something: reached employees, departments or sections, and report rows;
        // a user without an access row nothing at all
        if (ReachedDepartments().isEmpty()) {
            EXPECT_EQ(seen, 0);
            EXPECT_EQ(rowsRead, 0);
        } else {
            EXPECT_GT(seen, 100);
            EXPECT_GT(rowsRead, 100);
        }
    }

    QHash<QString, bool> codes, names;
    QSet<QString> leaks;
    qsizetype seen = 0, rowsRead = 0;

    QString user, group;
};

TEST_F(ListsReach, TheNursingTimekeeperSeesTheNursingServiceAndTheLaboratorySectionHeHolds)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("NUR")));
    ASSERT_EQ(ReachedSections().filter(QStringLiteral("LAB")), QStringList{QStringLiteral("LAB1")});
    // the laboratory's other section has employees of his group: the lists have someone to leave out
    ASSERT_GT(Column(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE SectionCode = 'LAB2' AND ReportGroupCode = ?2 "
                                    "AND EmployeeStatusCode = '1'"))
                  .size(),
              0);
    EveryListShowsWhatTheAccessRowsReach();
}

TEST_F(ListsReach, TheHeadOfSecuritySeesHisWholeDepartment)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("SEC")));
    EXPECT_EQ(ReachedDepartments(), QStringList{QStringLiteral("SEC")});
    EveryListShowsWhatTheAccessRowsReach();
}

// The screens no menu opens (so that a menu entry added later opens no hole): the pending change
// requests, the live logs, the absences for checking and the fingerprint enrolment's employee
// list show the nursing timekeeper the employees he reaches, and no other.
TEST_F(ListsReach, TheScreensNoMenuOpensShowOnlyTheEmployeesTheUserReaches)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("NUR")));
    RegisterTopLevel();
    RegisterPunchLogs();
    const QStringList reached = ReachedEmployees(QStringLiteral("1 = 1"));
    // each employee's name as the screens show it; names two employees carry are left out
    QHash<QString, QString> nameOf;
    QSet<QString> twice;
    for (const QVariantList& r : srv->engine().query(QStringLiteral("SELECT Empnum, Lastname || ', ' || Firstname FROM tbcMaster")).rows) {
        const QString name = r[1].toString();
        for (auto it = nameOf.cbegin(); it != nameOf.cend(); ++it)
            if (it.value() == name) twice.insert(name);
        nameOf.insert(r[0].toString(), name);
    }
    // the employees a grid names: by number in column `empnumCol`, else by name
    const auto named = [&](FlexGrid* grid, int empnumCol, int nameCol) {
        QSet<QString> out;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            for (auto it = nameOf.cbegin(); it != nameOf.cend(); ++it) {
                const bool byNumber = empnumCol >= 0 && grid->TextMatrix(row, empnumCol).trimmed() == it.key();
                const bool byName = nameCol >= 0 && !twice.contains(it.value()) && grid->TextMatrix(row, nameCol).startsWith(it.value());
                if (byNumber || byName) out.insert(it.key());
            }
        return out;
    };
    const auto outside = [&](const QSet<QString>& employees) {
        QStringList out;
        for (const QString& e : employees)
            if (!reached.contains(e)) out << e;
        return out;
    };
    const auto from = [&](const QString& sqlite) {
        QSet<QString> out;
        for (const QString& e : Column(sqlite)) out.insert(e);
        return out;
    };

    struct Screen {
        const char* name;
        std::function<FlexGrid*()> open;
        int empnumCol, nameCol;
        QString holds;   // the employees the screen's source holds, before the reach
    };
    const std::vector<Screen> screens = {
        {"pending change requests", [&] { return Screens().Show<frmPendingChangeSchedule>()->mshlist; }, -1, 1,
         QStringLiteral("SELECT DISTINCT n.Empnum FROM tbtNewSchedule n JOIN tbtChangeScheduleRequest h ON h.Refnum = n.Refnum "
                        "WHERE h.Status = 'P'")},
        {"live logs", [&] { ShowLiveLogs(); return Screens().Find<FrmLiveLogs>()->mshlist; }, -1, 2,
         QStringLiteral("SELECT DISTINCT Empnum FROM tbtLogSheet WHERE date(LogDate) = (SELECT date(MAX(LogDate)) FROM tbtLogSheet)")},
        {"absences for checking", [&] { return Screens().Show<frmAbsentForCheck>()->mshList1; }, 1, -1, QString()},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        FlexGrid* grid = screen.open();
        ASSERT_TRUE(grid);
        const QSet<QString> shown = named(grid, screen.empnumCol, screen.nameCol);
        EXPECT_EQ(outside(shown), QStringList());
        if (!screen.holds.isEmpty()) {
            // the source holds employees on both sides: the screen has someone to leave out, and
            // shows every reached one whose name is his alone
            const QSet<QString> held = from(screen.holds);
            ASSERT_FALSE(outside(held).isEmpty());
            for (const QString& e : held)
                if (reached.contains(e) && !twice.contains(nameOf.value(e))) EXPECT_TRUE(shown.contains(e)) << e.toStdString();
        }
        Screens().UnloadAll();
    }

    // the fingerprint enrolment's employee list
    auto* enrol = Screens().Show<frmRegisterFingerPrint>();
    ASSERT_TRUE(enrol);
    lists.Close();
    enrol->cmdShowList_Click();
    EXPECT_EQ(Offered(), ReachedEmployees(QStringLiteral("m.EmployeeStatusCode = '1'")));
    EXPECT_EQ(lists.Pending(), 0);
}

TEST_F(ListsReach, AUserWithoutAnAccessRowSeesNoOne)
{
    ASSERT_TRUE(LogInWithoutAccessRow());
    EXPECT_EQ(ReachedDepartments(), QStringList());
    EveryListShowsWhatTheAccessRowsReach();
}

// The crawl: every screen a command key opens and every report, read as each level-02 user and
// as a user without an access row.
TEST_F(ListsReach, TheCrawlOfEveryScreenAndReportShowsTheNursingTimekeeperOnlyWhatHeReaches)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("NUR")));
    CrawlEveryScreenAndReport();
}

TEST_F(ListsReach, TheCrawlOfEveryScreenAndReportShowsTheHeadOfSecurityOnlyWhatHeReaches)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("SEC")));
    CrawlEveryScreenAndReport();
}

TEST_F(ListsReach, TheCrawlOfEveryScreenAndReportShowsAUserWithoutAnAccessRowNoOne)
{
    ASSERT_TRUE(LogInWithoutAccessRow());
    CrawlEveryScreenAndReport();
}

} // namespace

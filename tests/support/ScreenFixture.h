#pragma once
// The screen-test fixture every screen test stands on:
// - an embedded server in memory with the whole schema and the small organisation of
//   TestDatabase (or, with ScreenTest(Organisation::Demo), the demo organisation of 8 employees),
// - scripted message boxes (a box the test did not script fails the test),
// - the recording connection as the user context's connection (every text sent is kept),
// - the user context reset before and after each test, and every screen unloaded after it.
//
//   class HolidayScreen : public test::ScreenTest {};
//   TEST_F(HolidayScreen, SavesANewHoliday) {
//       auto* f = Open<frmHolidays>();
//       Type(f, "txtCode", "XMS");
//       msgs.Expect("Data has been successfully saved.");
//       Click(f, "cmdSave");
//       EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday WHERE Code = 'XMS'"), 1);
//   }
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "tests/support/RefuseWrites.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tallora::test {

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(Organisation organisation = Organisation::Small) : db(organisation)
    {
        ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    }
    // On a database file (or PostgreSQL database) that a second client can open: db.SecondClient().
    ScreenTest(Organisation organisation, TestDatabase::OnFile onFile) : db(organisation, onFile)
    {
        ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    }
    // On a database file of that path (TestDatabase), for a second program on the same database.
    ScreenTest(Organisation organisation, const QString& file) : db(organisation, file)
    {
        ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    }

    void SetUp() override
    {
        ResetUserContext();
        Ctx().UseConnection(db.rec.get());
    }
    void TearDown() override
    {
        Screens().UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetUserContext();
    }

    // The user's departments (gUserDepartments, a comma list as the login gives it) with the access
    // rows the login reads it from: each department of the list held whole by the user (gUserId).
    void UserHolds(const QString& departments)
    {
        Ctx().gUserDepartments = departments;
        Engine().execute(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = ?"), {Ctx().gUserId});
        for (const QString& d : departments.split(QLatin1Char(',')))
            if (!d.trimmed().isEmpty())
                Engine().execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) "
                                                "VALUES (?, ?, ?, '')"),
                                 {Ctx().gUserId, Ctx().gUserLevel, d.trimmed()});
    }

    // The engine underneath, for arranging rows and reading them back (SQLite text, bound values).
    server::Engine& Engine() { return db.server->engine(); }
    void Sql(const QString& sqlite) { Engine().exec(sqlite); }
    void Setting(const QString& property, const QString& value)
    {
        Engine().execute(QStringLiteral("DELETE FROM tbcPayrollSetup WHERE Property = ?"), {property});
        Engine().execute(QStringLiteral("INSERT INTO tbcPayrollSetup (Property, Value) VALUES (?, ?)"), {property, value});
    }
    // The fixture's period (1 to 15 January 2027) taken by payroll and the next one (16 to 31
    // January, paid 5 February) current and open: a program left open across the turn of the
    // period sees the old one still.
    void TakeThePeriodAndOpenTheNext()
    {
        Sql(QStringLiteral(R"(
            UPDATE tbcPayrollPeriod SET IsUploaded = 'Y', IsCurrent = '0';
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-02-05 00:00:00', '2027-01-16 00:00:00', '2027-01-31 00:00:00', 'N', '1');
        )"));
    }
    // The rows of a query as texts (NULL as "<NULL>", date-times as "yyyy-MM-dd HH:mm:ss").
    std::vector<QStringList> Rows(const QString& sqliteQuery) { return db.rows(sqliteQuery); }
    QString Scalar(const QString& sqliteQuery)
    {
        const auto r = db.rows(sqliteQuery);
        return r.empty() || r.front().isEmpty() ? QString() : r.front().front();
    }
    int Count(const QString& sqliteQuery) { return Scalar(sqliteQuery).toInt(); }

    // The texts sent so far, and those sent since the last TakeSent().
    const QStringList& Sent() const { return db.rec->Sent; }
    QStringList TakeSent()
    {
        QStringList sent = db.rec->Sent;
        db.rec->Sent.clear();
        return sent;
    }
    // The texts sent that begin with `prefix` (after leading blanks, any letter case).
    QStringList SentStarting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& s : db.rec->Sent)
            if (s.trimmed().startsWith(prefix.trimmed(), Qt::CaseInsensitive))
                out << s;
        return out;
    }

    // A screen loaded through the registry as the dispatcher loads it (Form_Load run).
    template <class T> T* Open() { return Screens().Load<T>(); }

    // A control of a screen by its name; fails the test when there is none.
    template <class W = QWidget> W* Control(QWidget* form, const QString& name)
    {
        W* w = form->findChild<W*>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name.toStdString() << " on " << form->objectName().toStdString();
        return w;
    }
    // A click on a button, tick or option, as the user makes it.
    void Click(QWidget* form, const QString& name)
    {
        if (auto* b = Control<QAbstractButton>(form, name))
            b->click();
    }
    // Typing into a text box, as the user does (key events: key handlers and edit marks run).
    void Type(QWidget* form, const QString& name, const QString& text)
    {
        if (auto* box = Control<QLineEdit>(form, name)) {
            box->setFocus();
            QTest::keyClicks(box, text);
        }
    }

    TestDatabase db;
    ScriptedMessages msgs;
};

} // namespace tallora::test

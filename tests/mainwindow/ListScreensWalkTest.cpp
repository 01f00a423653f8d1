// A seeded random walk over the list screens that write one record at a time: each sequence opens
// the screen through its dispatcher key and presses a few dozen events at random (a click on a
// row, Up, Down, Home, End, PgDn, a search, New, Edit, a key typed into the key box with and
// without Enter, a value typed, a second program's save of the row shown, an employee picked),
// now and then Save or Delete; every question is answered Yes, No or Cancel at random.
//
// The oracle is taken from the screen. The record shown is what the boxes show when nothing is
// typed over them (New forgets it). After every event: while Delete is on and nothing is typed,
// the list lights the record the boxes show; New leaves Edit and Delete off. After every Save or
// Delete: the screen's table differs only in the record shown (and in a record the boxes name
// that was not stored, a new one); every journal row added names a record written; a question
// before a write names the record written; a No or Cancel to it writes nothing; a write says so,
// and a press that writes nothing says why (or its question was answered No). Each sequence
// starts from the same stored rows.
//
// Each screen is described in a file of its area (ListWalk.h says what a description holds); a
// screen with a list and a writing button or menu item and no description fails the walk's own
// check (every screen of the dispatcher's table, and every other registered screen), unless
// kNotWalked names it with why. A screen whose write takes a set of records at once (every
// employee Batch Update Schedule lists, the employees ticked on Upload to Payroll (Individual))
// has that set as its record: its question names each of them, and no other record listed.
//
// TALLORA_WALK_SEQUENCES sets the sequences per screen (default 80), TALLORA_WALK_FIRST_SEED the
// first seed, TALLORA_WALK_SCREEN one dispatcher key to walk alone, TALLORA_WALK_TRACE prints
// every step; a failing seed is kept in its screen's description as a fixed case.
#include "../mainwindow/MainWindowFixture.h"
#include "ListWalk.h"
#include "core/clsCompanySetup.h"
#include "core/modStartUp.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"
#include "latepayroll/Registration.h"
#include "overtime/Registration.h"
#include "periods/Registration.h"
#include "processing/Registration.h"
#include "punchlogs/Registration.h"
#include "reports/Registration.h"
#include "scheduleentry/Registration.h"
#include "shifts/Registration.h"
#include "toplevel/Registration.h"
#include "suite/ListChooser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <functional>
#include <random>

using namespace tallora;
using namespace tallora::walk;

std::vector<ScreenFactory>& tallora::walk::Described()
{
    static std::vector<ScreenFactory> described;
    return described;
}

namespace {

// Screens with a list and writing buttons that the walk does not take, and why.
// A name here that is no registered screen fails the check below (it would leave nothing out).
const std::map<QString, const char*> kNotWalked = {
    {"frmRegisterFingerPrint", "the enrolment waits for a fingerprint reader's samples"},
};

// Each question answered at random (Yes most often, No, Cancel where it is offered); every other
// box OK. The boxes are kept with their answers.
class RandomAnswers : public MessageService {
public:
    explicit RandomAnswers(Rng& rng) : m_rng(rng) {}
    struct Box {
        QString prompt;
        int style;
        int answer;
    };
    int Show(const QString& prompt, int style, const QString&) override
    {
        const int buttons = style & 7;
        int answer = vbOK;
        if (buttons == vbYesNo || buttons == vbYesNoCancel) {
            const int r = Below(m_rng, 10);
            answer = r < 6 ? vbYes : (buttons == vbYesNoCancel && r == 9) ? vbCancel : vbNo;
        } else if (buttons == vbOKCancel) {
            answer = Below(m_rng, 4) ? vbOK : vbCancel;
        }
        boxes.push_back({prompt, style, answer});
        return answer;
    }
    std::optional<QString> Input(const QString& prompt, const QString&, const QString&) override
    {
        boxes.push_back({prompt, -1, 0});
        return std::nullopt;
    }
    QList<Box> boxes;

private:
    Rng& m_rng;
    ScopedService<MessageService> m_installed{&SetMessageService, this};
};

// A list answered with one of its codes at random, or closed without a pick now and then.
class RandomPick : public Fenwood::ListChooser {
public:
    RandomPick(Rng& rng, QStringList codes) : m_rng(rng), m_codes(std::move(codes)) {}
    std::optional<QString> Choose(const Fenwood::ListRequest&) override
    {
        if (m_codes.isEmpty() || Below(m_rng, 6) == 0) return std::nullopt;
        return m_codes[Below(m_rng, int(m_codes.size()))];
    }

private:
    Rng& m_rng;
    QStringList m_codes;
    ScopedService<Fenwood::ListChooser> m_installed{&Fenwood::SetListChooser, this};
};

bool IsQuestion(int style) { return style >= 0 && ((style & 7) == vbYesNo || (style & 7) == vbYesNoCancel); }

bool SaysNothingWasDone(const QString& text)
{
    static const QRegularExpression nothing(
        QStringLiteral(R"(\bnothing\b|\bno\b|\bnot\b|\bnone\b|\bempty\b|\bcannot\b|\bno longer\b|\balready\b|\binvalid\b)"
                       R"(|\bplease\b|\bchoose\b|\bconflict\b|\blesser\b|\bgreater\b|\bonly\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return nothing.match(text).hasMatch() && !text.contains(QStringLiteral("success"), Qt::CaseInsensitive);
}

enum class Ev { Click, Up, Down, Home, End, PgDn, Search, New, Edit, TypeKey, TypeKeyEnter, TypeValue, OtherSave, Pick, Write, Remove };
const char* Name(Ev e)
{
    static const char* names[] = {"click", "Up", "Down", "Home", "End", "PgDn", "search", "New", "Edit", "key typed",
                                  "key typed + Enter", "value typed", "second program's save", "employee picked", "write", "remove"};
    return names[int(e)];
}

class ListScreensWalk : public test::ShownMainWindow {
protected:
    ListScreensWalk() : ShownMainWindow(test::TestDatabase::OnFile{}) {}

    void SetUp() override
    {
        ShownMainWindow::SetUp();
        RegisterEveryArea();
        ShowMain();
        other = db.SecondClient();
    }

    // A screen by its dispatcher key, or by its class for one another window opens (the main
    // window's request buttons).
    QWidget* OpenScreen(const QString& key)
    {
        const CommandInfo* c = CommandTable::Find(key);
        if (c) main->RunCommand(key);
        else if (const ScreenOpener open = ScreenOpenerOf(key)) open();
        QApplication::processEvents();
        return main->findChild<QWidget*>(c ? c->screen : key);
    }

    static QPushButton* Button(QWidget* w, const char* name) { return Button(w, QString::fromLatin1(name)); }
    static QPushButton* Button(QWidget* w, const QString& name)
    {
        return name.isEmpty() ? nullptr : w->findChild<QPushButton*>(name);   // "": the screen has none
    }
    // A menu item by its name (a writer that is no button: a context menu's Delete).
    static QAction* MenuItem(QWidget* w, const QString& name) { return name.isEmpty() ? nullptr : w->findChild<QAction*>(name); }
    static bool On(QWidget* w, const char* name) { return On(w, QString::fromLatin1(name)); }
    static bool On(QWidget* w, const QString& name)
    {
        QPushButton* b = Button(w, name);
        return b && b->isEnabled() && b->isVisibleTo(w);
    }

    // The walk's rows of the screen's table: key -> rows (texts joined by '|').
    std::map<QString, QStringList> Stored(const Screen& s)
    {
        std::map<QString, QStringList> out;
        const QString source = s.compared.isEmpty() ? s.table : QStringLiteral("(%1) walk_compared").arg(s.compared);
        const QStringList columns =
            db.cn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(source))->FieldNames();
        for (const QStringList& r : Rows(QStringLiteral("SELECT * FROM %1%2").arg(source, s.where.isEmpty() ? QString() : " WHERE " + s.where))) {
            std::map<QString, QString> byName;
            QStringList texts = r;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                byName[columns[i].toLower()] = r.value(i);
                if (s.ignoredColumns.contains(columns[i], Qt::CaseInsensitive)) texts[i].clear();
            }
            out[s.rowKey(byName)] << texts.join(QLatin1Char('|'));
        }
        return out;
    }
    int Outside(const Screen& s)
    {
        return s.where.isEmpty() ? 0 : Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT (%2)").arg(s.table, s.where));
    }
    std::vector<std::map<QString, QString>> JournalRows(const Screen& s, int afterCount)
    {
        std::vector<std::map<QString, QString>> out;
        if (s.journal.isEmpty()) return out;
        const QStringList columns = db.cn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(s.journal))->FieldNames();
        const auto rows = Rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(s.journal));
        for (size_t i = size_t(afterCount); i < rows.size(); ++i) {
            std::map<QString, QString> byName;
            for (qsizetype c = 0; c < columns.size(); ++c) byName[columns[c].toLower()] = rows[i].value(c);
            out.push_back(byName);
        }
        return out;
    }

    // Keeps the walk's rows (and the journal) to put back before each sequence.
    void Keep(const Screen& s)
    {
        Sql(QStringLiteral("CREATE TABLE walk_kept AS SELECT * FROM %1%2").arg(s.table, s.where.isEmpty() ? QString() : " WHERE " + s.where));
        if (!s.journal.isEmpty()) Sql(QStringLiteral("CREATE TABLE walk_journal AS SELECT * FROM %1").arg(s.journal));
        for (qsizetype i = 0; i < s.kept.size(); ++i) Sql(QStringLiteral("CREATE TABLE walk_kept%1 AS SELECT * FROM %2").arg(i).arg(s.kept[i]));
    }
    void PutBack(const Screen& s)
    {
        Sql(QStringLiteral("DELETE FROM %1%2").arg(s.table, s.where.isEmpty() ? QString() : " WHERE " + s.where));
        Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_kept").arg(s.table));
        if (!s.journal.isEmpty()) {
            Sql(QStringLiteral("DELETE FROM %1").arg(s.journal));
            Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_journal").arg(s.journal));
        }
        for (qsizetype i = 0; i < s.kept.size(); ++i) {
            Sql(QStringLiteral("DELETE FROM %1").arg(s.kept[i]));
            Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_kept%2").arg(s.kept[i]).arg(i));
        }
    }
    void Drop(const Screen& s)
    {
        Sql(QStringLiteral("DROP TABLE walk_kept"));
        if (!s.journal.isEmpty()) Sql(QStringLiteral("DROP TABLE walk_journal"));
        for (qsizetype i = 0; i < s.kept.size(); ++i) Sql(QStringLiteral("DROP TABLE walk_kept%1").arg(i));
    }
    // The screen's set-up statements, and the table (and the further tables kept) put back as
    // they were before them.
    void SetUpRows(const Screen& s)
    {
        if (s.setUpRows.isEmpty()) return;
        Sql(QStringLiteral("CREATE TABLE walk_before AS SELECT * FROM %1").arg(s.table));
        for (qsizetype i = 0; i < s.kept.size(); ++i) Sql(QStringLiteral("CREATE TABLE walk_before%1 AS SELECT * FROM %2").arg(i).arg(s.kept[i]));
        for (const QString& statement : s.setUpRows) Sql(statement);
    }
    void TakeDownRows(const Screen& s)
    {
        if (s.setUpRows.isEmpty()) return;
        Sql(QStringLiteral("DELETE FROM %1").arg(s.table));
        Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_before").arg(s.table));
        Sql(QStringLiteral("DROP TABLE walk_before"));
        for (qsizetype i = 0; i < s.kept.size(); ++i) {
            Sql(QStringLiteral("DELETE FROM %1").arg(s.kept[i]));
            Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_before%2").arg(s.kept[i]).arg(i));
            Sql(QStringLiteral("DROP TABLE walk_before%1").arg(i));
        }
    }

    // One sequence: "" when it held, else the fault, naming the seed, the step and the event.
    QString Walk(const Screen& s, unsigned seed, int steps);
    int presses = 0, landed = 0;   // Save and Delete pressed, and those that wrote

    // The sequences per screen, from TALLORA_WALK_SEQUENCES; by default `fallback`, and a fifth of
    // it in the runs that repeat the suite for another reason than the walk (the sanitizers' build,
    // the other days under faketime): CI's own run takes the full count.
    static int Sequences(int fallback)
    {
        const int n = qEnvironmentVariableIntValue("TALLORA_WALK_SEQUENCES");
        if (n > 0) return n;
        bool repeated = qEnvironmentVariableIsSet("FAKETIME_DONT_FAKE_MONOTONIC");
#if defined(__SANITIZE_ADDRESS__)
        repeated = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        repeated = true;
#endif
#endif
        return repeated ? std::max(1, fallback / 5) : fallback;
    }

    std::unique_ptr<Connection> other;
};

QString ListScreensWalk::Walk(const Screen& s, unsigned seed, int steps)
{
    Rng rng(seed);
    RandomAnswers answers(rng);
    RandomPick picks(rng, s.picks);
    QPointer<QWidget> w = OpenScreen(s.key);
    if (!w) return QStringLiteral("%1: the screen did not open").arg(s.key);
    auto* screen = qobject_cast<EditScreen*>(w.data());
    // what the user typed and has not saved (a screen that keeps no typing has none)
    const auto typed = [&] { return screen && screen->IsChanged(); };
    if (s.setUp) {
        s.setUp(w);
        QApplication::processEvents();
    }
    FlexGrid* list = s.list(w);
    QStringList shown;   // the record the boxes show, as stored; empty: none (a new one, or nothing)
    auto stored = Stored(s);
    const auto isStored = [&](const QString& k) { return stored.count(k) > 0; };
    const auto allStored = [&](const QStringList& keys) {
        return !keys.isEmpty() && std::all_of(keys.begin(), keys.end(), isStored);
    };
    const auto litKeys = [&] {
        const int r = list->Row();
        return r >= list->FixedRows() && r < list->Rows() ? s.litKeys(w, r) : QStringList();
    };
    QString pressed;   // the step's event, or the writing button pressed
    const auto fault = [&](int step, Ev, const QString& what) {
        return QStringLiteral("%1 seed %2 step %3 (%4): %5").arg(s.key).arg(seed).arg(step).arg(pressed, what);
    };
    const auto sorted = [](QStringList l) {
        l.sort();
        l.removeDuplicates();
        return l;
    };
    std::vector<Ev> events = {Ev::Click, Ev::Click, Ev::Up, Ev::Down, Ev::Down, Ev::Home, Ev::End, Ev::PgDn, Ev::TypeValue,
                              Ev::TypeValue, Ev::OtherSave};
    QStringList writers;   // the buttons of the Ev::Write events, from events[firstWrite] on
    const int firstWrite = int(events.size());
    for (const QString& writer : s.writers)
        if (Button(w, writer.toLatin1().constData()) || MenuItem(w, writer)) {
            events.insert(events.end(), {Ev::Write, Ev::Write});
            writers << writer << writer;
        }
    QStringList removers;   // the buttons of the Ev::Remove events, from events[firstRemove] on
    const int firstRemove = int(events.size());
    for (const QString& remover : s.removers)
        if (Button(w, remover.toLatin1().constData())) {
            events.push_back(Ev::Remove);
            removers << remover;
        }
    if (s.search) events.push_back(Ev::Search);
    if (Button(w, s.newButton)) events.insert(events.end(), {Ev::New, Ev::New});
    if (Button(w, s.editButton)) events.insert(events.end(), {Ev::Edit, Ev::Edit});
    if (s.keyBox) events.insert(events.end(), {Ev::TypeKey, Ev::TypeKeyEnter, Ev::TypeKeyEnter});
    if (!s.pickButton.isEmpty()) events.insert(events.end(), {Ev::Pick, Ev::Pick});

    // the record shown: what the boxes show when nothing is typed over them
    const auto settle = [&] {
        const QStringList boxes = s.boxKeys(w);
        if (!typed()) {
            if (allStored(boxes)) shown = boxes;
            else if (boxes.isEmpty()) shown.clear();
        }
    };
    QString result;
    settle();   // what the screen shows as it opens
    for (int step = 1; step <= steps && result.isEmpty() && w; ++step) {
        // a screen that lists nothing before an employee is picked starts with a pick
        const bool empty = !s.pickButton.isEmpty() && s.pickButton != QLatin1String("cmdNew") && list->Rows() <= list->FixedRows() + 1 &&
                           list->TextMatrix(list->Rows() - 1, std::min(1, list->Cols() - 1)).trimmed().isEmpty();
        const int drawn = Below(rng, int(events.size()));
        const Ev e = empty && Below(rng, 3) ? Ev::Pick : events[size_t(drawn)];
        pressed = e == Ev::Write    ? writers.value(drawn - firstWrite)
                  : e == Ev::Remove ? removers.value(drawn - firstRemove)
                                    : QString::fromLatin1(Name(e));
        answers.boxes.clear();
        // the key box left for anything but more typing in it (as a click elsewhere leaves it)
        if (s.keyBox && s.keyBox(w)->hasFocus() && e != Ev::TypeKey && e != Ev::TypeKeyEnter) {
            list->setFocus();
            QApplication::processEvents();
            settle();
        }
        if (e == Ev::Write) {
            QPushButton* b = Button(w, pressed.toLatin1().constData());
            QAction* item = b ? nullptr : MenuItem(w, pressed);
            if (b ? !b->isEnabled() : !item || !item->isEnabled()) continue;
            QStringList allowed = s.wholeList ? s.boxKeys(w) : shown;
            for (const QString& k : s.boxKeys(w))
                if (!isStored(k)) allowed << k;
            const QString lit = litKeys().join(", "), boxes = s.boxKeys(w).join(", ");
            const QStringList boxKeysBefore = s.boxKeys(w);
            QStringList listedBefore;   // every record the list shows
            for (int r = list->FixedRows(); r < list->Rows(); ++r) listedBefore << s.litKeys(w, r);
            const auto before = stored;
            const int outside = Outside(s);
            const int journalled = s.journal.isEmpty() ? 0 : Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.journal));
            if (b) b->click();
            else item->trigger();
            QApplication::processEvents();
            ++presses;
            stored = Stored(s);
            QStringList changed;
            for (const auto& [k, rows] : before)
                if (!stored.count(k) || stored.at(k) != rows) changed << k;
            for (const auto& [k, rows] : stored)
                if (!before.count(k)) changed << k;
            changed = sorted(changed);
            if (!changed.isEmpty()) ++landed;
            QString last;
            bool refusedByAnswer = false;
            QStringList questions;
            for (const auto& box : answers.boxes) {
                if (IsQuestion(box.style)) {
                    questions << box.prompt;
                    if (box.answer != vbYes) refusedByAnswer = true;
                } else {
                    last = box.prompt;
                }
            }
            const QString heard = [&] {
                QStringList all;
                for (const auto& box : answers.boxes) all << box.prompt;
                return all.join(" | ");
            }();
            // a No (or Cancel) to a question before the write leaves the table as it was
            if (refusedByAnswer && !changed.isEmpty())
                result = fault(step, e, QStringLiteral("wrote %1 after a question answered No or Cancel: %2").arg(changed.join(", "), heard));
            // the whole list's record: its question names each of the boxes' records, and no other record listed
            if (s.wholeList && !questions.isEmpty()) {
                for (const QString& k : boxKeysBefore)
                    if (result.isEmpty() && std::none_of(questions.begin(), questions.end(), [&](const QString& q) { return s.names(q, k); }))
                        result = fault(step, e, QStringLiteral("asked without naming %1 of the record (boxes: %2; lit: %3): %4").arg(k, boxes, lit, heard));
                for (const QString& k : listedBefore)
                    if (result.isEmpty() && !boxKeysBefore.contains(k) &&
                        std::any_of(questions.begin(), questions.end(), [&](const QString& q) { return s.names(q, k); }))
                        result = fault(step, e, QStringLiteral("asked naming %1, which is not of the record (boxes: %2; lit: %3): %4").arg(k, boxes, lit, heard));
            }
            for (const QString& k : changed)
                if (result.isEmpty() && !allowed.contains(k))
                    result = fault(step, e, QStringLiteral("wrote %1, not the record shown (shown: %2; boxes: %3; lit: %4): %5")
                                                .arg(k, shown.join(", "), boxes, lit, heard));
            if (result.isEmpty() && Outside(s) != outside)
                result = fault(step, e, QStringLiteral("wrote rows of %1 outside the walk's: %2").arg(s.table, heard));
            if (result.isEmpty() && !changed.isEmpty()) {
                if (!last.contains(QStringLiteral("success"), Qt::CaseInsensitive) &&
                    !last.contains(QStringLiteral("saved"), Qt::CaseInsensitive) &&
                    !last.contains(QStringLiteral("deleted"), Qt::CaseInsensitive) &&
                    std::none_of(s.doneWords.begin(), s.doneWords.end(),
                                 [&](const QString& word) { return last.contains(word, Qt::CaseInsensitive); }))
                    result = fault(step, e, QStringLiteral("wrote %1 without saying so: %2").arg(changed.join(", "), heard));
                for (const QString& k : changed)
                    if (result.isEmpty() && (s.asksBeforeWrite || !questions.isEmpty()) &&
                        !std::any_of(questions.begin(), questions.end(), [&](const QString& q) { return s.names(q, k); }))
                        result = fault(step, e, QStringLiteral("wrote %1 under questions that do not name it: %2").arg(k, heard));
                for (const auto& row : JournalRows(s, journalled)) {
                    const QStringList named = s.journalKeys(row);
                    if (result.isEmpty() &&
                        !std::any_of(named.begin(), named.end(), [&](const QString& k) { return changed.contains(k); }))
                        result = fault(step, e, QStringLiteral("journalled %1, wrote %2").arg(named.join(", "), changed.join(", ")));
                }
            }
            // a refusal may itself be a question ("Nothing was deleted ... Show the stored logs now?")
            const bool saysWhy = std::any_of(answers.boxes.begin(), answers.boxes.end(),
                                             [](const RandomAnswers::Box& box) { return SaysNothingWasDone(box.prompt); });
            if (result.isEmpty() && changed.isEmpty() && !refusedByAnswer && !saysWhy &&
                (s.journal.isEmpty() || JournalRows(s, journalled).empty()))
                result = fault(step, e, QStringLiteral("wrote nothing without saying why: \"%1\"").arg(heard));
            if (result.isEmpty() && changed.isEmpty() && !JournalRows(s, journalled).empty())
                result = fault(step, e, QStringLiteral("journalled a change that was not written: %1").arg(heard));
        } else {
            switch (e) {
            case Ev::Click:
                if (list->Rows() > list->FixedRows()) {
                    list->setRow(list->FixedRows() + Below(rng, list->Rows() - list->FixedRows()));
                    emit list->Click();
                }
                break;
            case Ev::Up: QTest::keyClick(list, Qt::Key_Up); break;
            case Ev::Down: QTest::keyClick(list, Qt::Key_Down); break;
            case Ev::Home: QTest::keyClick(list, Qt::Key_Home, Below(rng, 2) ? Qt::ControlModifier : Qt::NoModifier); break;
            case Ev::End: QTest::keyClick(list, Qt::Key_End, Below(rng, 2) ? Qt::ControlModifier : Qt::NoModifier); break;
            case Ev::PgDn: QTest::keyClick(list, Qt::Key_PageDown); break;
            case Ev::Search: {
                QLineEdit* box = s.search(w);
                box->setFocus();
                box->clear();
                const int r = list->FixedRows() + Below(rng, std::max(1, list->Rows() - list->FixedRows()));
                if (r < list->Rows()) QTest::keyClicks(box, list->TextMatrix(r, s.searchCol).left(1 + Below(rng, 4)).toUpper());
                break;
            }
            case Ev::New:
                if (On(w, s.newButton)) {
                    const QStringList before = s.boxKeys(w);
                    const bool wasChanged = typed();
                    Button(w, s.newButton)->click();
                    QApplication::processEvents();
                    // New took effect (not a list closed without a pick, nor a No to dropping typed work)
                    if (s.boxKeys(w) != before || s.boxKeys(w).isEmpty() || (wasChanged && !typed())) {
                        if (On(w, s.editButton) || On(w, s.deleteButton))
                            result = fault(step, e, QStringLiteral("New left Edit or Delete on (boxes: %1; lit: %2)")
                                                        .arg(s.boxKeys(w).join(", "), litKeys().join(", ")));
                        shown.clear();
                        if (On(w, s.saveButton) && s.fillNew) s.fillNew(w, rng);
                    }
                }
                break;
            case Ev::Edit:
                if (On(w, s.editButton)) Button(w, s.editButton)->click();
                break;
            case Ev::Remove: {
                // the lit row taken off the list, under a question that names it
                QPushButton* b = Button(w, pressed.toLatin1().constData());
                if (!b || !b->isEnabled()) break;
                const QStringList lit = litKeys(), before = s.boxKeys(w);
                b->click();
                QApplication::processEvents();
                const QStringList after = s.boxKeys(w);
                QStringList gone;
                for (const QString& k : before)
                    if (!after.contains(k)) gone << k;
                QStringList heard;
                for (const auto& box : answers.boxes) heard << box.prompt;
                if (!gone.isEmpty() && sorted(gone) != sorted(lit))
                    result = fault(step, e, QStringLiteral("took %1 off the list, the list lit %2: %3").arg(gone.join(", "), lit.join(", "), heard.join(" | ")));
                for (const QString& k : gone)
                    if (result.isEmpty() && !std::any_of(answers.boxes.begin(), answers.boxes.end(), [&](const RandomAnswers::Box& box) {
                            return IsQuestion(box.style) && s.names(box.prompt, k);
                        }))
                        result = fault(step, e, QStringLiteral("took %1 off the list under questions that do not name it: %2").arg(k, heard.join(" | ")));
                break;
            }
            case Ev::TypeKey:
            case Ev::TypeKeyEnter: {
                QLineEdit* box = s.keyBox(w);
                const QStringList texts = s.keyTexts(w);
                if (!box->isEnabled() || texts.isEmpty()) break;
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, texts[Below(rng, int(texts.size()))]);
                if (e == Ev::TypeKeyEnter) QTest::keyClick(box, Qt::Key_Return);
                break;
            }
            case Ev::TypeValue: s.typeValue(w, rng); break;
            case Ev::OtherSave: {
                const QStringList keys = shown.isEmpty() ? litKeys() : shown;
                if (keys.isEmpty() || !isStored(keys.back())) break;
                other->Execute(s.otherSave(keys.back()));
                stored = Stored(s);
                break;
            }
            case Ev::Pick:
                if (On(w, s.pickButton.toLatin1().constData())) Button(w, s.pickButton.toLatin1().constData())->click();
                break;
            default: break;
            }
            QApplication::processEvents();
        }
        if (qEnvironmentVariableIsSet("TALLORA_WALK_TRACE"))
            std::printf("%u.%d %s: boxes %s lit %s shown %s%s | %s\n", seed, step, qPrintable(pressed),
                        w ? qPrintable(s.boxKeys(w).join(",")) : "(screen closed)", w ? qPrintable(litKeys().join(",")) : "",
                        qPrintable(shown.join(",")), w && typed() ? " (typed)" : "",
                        qPrintable([&] {
                            QStringList all;
                            for (const auto& box : answers.boxes) all << box.prompt.left(60) + "=" + QString::number(box.answer);
                            return all.join(" / ");
                        }()));
        if (!result.isEmpty() || !w) break;
        settle();
        const QStringList boxes = s.boxKeys(w);
        // a stored record shown with Delete on is the one the list lights
        if (!typed() && On(w, s.deleteButton) && allStored(boxes) && sorted(boxes) != sorted(litKeys()))
            result = fault(step, e, QStringLiteral("the list lights %1, the boxes show %2").arg(litKeys().join(", "), boxes.join(", ")));
    }
    if (w) {
        if (screen) screen->MarkSaved();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
        else w->close();
    }
    Screens().UnloadAll();
    QApplication::processEvents();
    return result;
}

TEST_F(ListScreensWalk, EveryButtonActsOnTheRecordTheScreenShows)
{
    // the walk runs on a database file whatever the engine: the file run has taken it
    if (test::TestDatabase::OnPostgres()) GTEST_SKIP() << "the walk runs on a file; the file run takes it";
    const int sequences = Sequences(80);
    const int steps = 30;
    const QString only = qEnvironmentVariable("TALLORA_WALK_SCREEN");
    const WalkDb walkDb{[this](const QString& q) { return Rows(q); }};
    QStringList faults;
    int walked = 0;
    for (ScreenFactory describe : Described()) {
        const Screen s = describe(walkDb);
        if (!only.isEmpty() && s.key != only) continue;
        SCOPED_TRACE(s.key.toStdString());
        SetUpRows(s);
        Keep(s);
        std::vector<unsigned> seeds = s.fixedSeeds;
        const unsigned first = unsigned(std::max(1, qEnvironmentVariableIntValue("TALLORA_WALK_FIRST_SEED")));
        for (int i = 0; i < sequences; ++i)
            if (std::find(seeds.begin(), seeds.end(), first + unsigned(i)) == seeds.end()) seeds.push_back(first + unsigned(i));
        int screenFaults = 0;
        for (unsigned seed : seeds) {
            const QString fault = Walk(s, seed, steps);
            ++walked;
            PutBack(s);
            if (!fault.isEmpty()) {
                faults << fault;
                if (++screenFaults >= 3) break;
            }
        }
        Drop(s);
        TakeDownRows(s);
        std::printf("%s: %d writing buttons pressed, %d wrote\n", qPrintable(s.key), presses, landed);
        presses = landed = 0;
    }
    std::printf("sequences walked: %d\n", walked);
    EXPECT_GT(walked, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The walk takes every screen that lists records beside controls that write them: each screen
// of the dispatcher's table is opened through its key, and each other registered screen (the
// main window's request buttons open some) through its opener; one showing a list (a grid) and
// a button or menu item (a context menu's too) that writes has a description, or is named in
// kNotWalked with why (a name there must be a registered screen). A control writes when its caption says so: Save, Post, Unpost, Delete,
// Remove, Update, Upload, Import, Process, Copy, Retrieve, Apply, Generate, Register, Revoke.
TEST_F(ListScreensWalk, EveryListScreenWithWritingButtonsIsWalked)
{
    QTimer closer;   // a window that waits for an answer of its own is closed unanswered
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        }
    });
    closer.start(50);
    const WalkDb walkDb{[this](const QString& q) { return Rows(q); }};
    QSet<QString> described;
    for (ScreenFactory describe : Described()) {
        const QString key = describe(walkDb).key;
        const CommandInfo* c = CommandTable::Find(key);
        described.insert(c ? c->screen : key);
    }
    static const QRegularExpression writes(
        QStringLiteral(R"(^\s*(save|post|unpost|delete|remove|update|upload|import|process|copy|retrieve|apply|generate|register|revoke)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // each screen once: by the first key of the dispatcher's table that shows it, else by its class
    std::vector<std::pair<QString, QString>> screens;   // (key or class, class)
    QSet<QString> seen;
    for (const CommandInfo& c : CommandTable::Rows()) {
        if (c.kind != CommandKind::Screen || seen.contains(c.screen)) continue;
        seen.insert(c.screen);
        screens.emplace_back(c.key, c.screen);
    }
    for (const QString& screen : RegisteredScreens())
        if (!seen.contains(screen)) screens.emplace_back(screen, screen);
    // a name left out that is no screen (misspelt) leaves out nothing, and hides the screen meant
    for (const auto& [name, why] : kNotWalked)
        EXPECT_TRUE(seen.contains(name) || RegisteredScreens().contains(name))
            << "kNotWalked names " << name.toStdString() << ", which is no registered screen";
    QStringList unwalked, listScreens;
    Rng rng(1);
    for (const auto& [key, screen] : screens) {
        if (kNotWalked.count(screen) || key == QLatin1String("keySwitchCompany") || key == QLatin1String("keyMenuPasswordSetting"))
            continue;
        RandomAnswers answers(rng);
        RandomPick picks(rng, {});
        if (CommandTable::Find(key)) {
            main->RunCommand(key);
        } else {
            if (screen == main->objectName()) continue;
            try {
                ScreenOpenerOf(key)();
            } catch (const std::exception& e) {
                ADD_FAILURE() << screen.toStdString() << " did not open: " << e.what();
                continue;
            }
        }
        QApplication::processEvents();
        QWidget* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == screen && t->isVisible()) w = t;
        if (!w) w = main->findChild<QWidget*>(screen);
        if (!w) continue;
        bool lists = false;
        QStringList writers;
        for (FlexGrid* g : w->findChildren<FlexGrid*>())
            if (g->isVisibleTo(w)) lists = true;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisibleTo(w) && writes.match(b->text().remove(QLatin1Char('&'))).hasMatch()) writers << b->text().remove(QLatin1Char('&'));
        // a menu's items, a context menu's too (the menu itself is shown only when asked for)
        for (QAction* a : w->findChildren<QAction*>())
            if (a->isVisible() && !a->menu() && writes.match(a->text().remove(QLatin1Char('&'))).hasMatch())
                writers << a->text().remove(QLatin1Char('&'));
        if (lists && !writers.isEmpty()) {
            listScreens << QStringLiteral("%1 (%2)").arg(screen, writers.join(QStringLiteral(", ")));
            if (!described.contains(screen)) unwalked << QStringLiteral("%1 (%2: %3)").arg(screen, key, writers.join(QStringLiteral(", ")));
        }
        if (auto* e = qobject_cast<EditScreen*>(w)) e->MarkSaved();
        for (auto* e : w->findChildren<EditScreen*>()) e->MarkSaved();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
        else w->close();
        Screens().UnloadAll();
        QApplication::processEvents();
    }
    std::printf("list screens with writing controls: %s\n", qPrintable(listScreens.join(QStringLiteral("; "))));
    EXPECT_FALSE(listScreens.isEmpty());
    EXPECT_TRUE(unwalked.isEmpty()) << "list screens the walk does not take: " << unwalked.join(", ").toStdString();
}

} // namespace

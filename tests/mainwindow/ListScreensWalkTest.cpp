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
// before a write names the record written; a write says so, and a press that writes nothing
// says why (or its question was answered No). Each sequence starts from the same stored rows.
//
// TALLORA_WALK_SEQUENCES sets the sequences per screen (default 80); a failing seed is kept
// below as a fixed case.
#include "../mainwindow/MainWindowFixture.h"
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
#include "punchlogs/Registration.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"
#include "suite/ListChooser.h"

#include <QApplication>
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

namespace {

using Rng = std::mt19937;

int Below(Rng& rng, int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }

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

// "MM/dd/yyyy HH:mm" (as the screens show a time) as the stored text's first 16 characters.
QString StoredMinute(const QString& shown)
{
    const QDateTime t = QDateTime::fromString(shown.trimmed().left(16), QStringLiteral("MM/dd/yyyy HH:mm"));
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QString ShownMinute(const QString& stored)
{
    const QDateTime t = QDateTime::fromString(stored.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    return t.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

enum class Ev { Click, Up, Down, Home, End, PgDn, Search, New, Edit, TypeKey, TypeKeyEnter, TypeValue, OtherSave, Pick, Save, Delete };
const char* Name(Ev e)
{
    static const char* names[] = {"click", "Up", "Down", "Home", "End", "PgDn", "search", "New", "Edit", "key typed",
                                  "key typed + Enter", "value typed", "second program's save", "employee picked", "Save", "Delete"};
    return names[int(e)];
}

// What the walk needs of one screen.
struct Screen {
    QString key;     // the dispatcher key
    QString table;   // the table its records live in
    QString where;   // the rows of the table the walk may reach ("" every row)
    QString journal; // a table whose added rows must name a record written ("" none)
    // A stored row's key, and the keys a journal row names (by column name).
    std::function<QString(const std::map<QString, QString>&)> rowKey;
    std::function<QStringList(const std::map<QString, QString>&)> journalKeys;
    std::function<FlexGrid*(QWidget*)> list;
    // The record a lit row stands for, and the record the boxes show (its stored rows' keys).
    std::function<QStringList(QWidget*, int row)> litKeys;
    std::function<QStringList(QWidget*)> boxKeys;
    // Whether a question names the record of a key.
    std::function<bool(const QString& question, const QString& key)> names;
    std::function<QLineEdit*(QWidget*)> search;   // null: no search box
    std::function<QLineEdit*(QWidget*)> keyBox;   // null: the key is not typed
    std::function<QStringList(QWidget*)> keyTexts;
    std::function<void(QWidget*, Rng&)> typeValue;
    std::function<void(QWidget*, Rng&)> fillNew;   // after New: a new record's values
    std::function<QString(const QString& key)> otherSave;   // a second program's change of the stored row (SQL)
    QString pickButton;   // the button that picks an employee ("" none)
    QStringList picks;    // the codes the employee list answers with
};

class ListScreensWalk : public test::ShownMainWindow {
protected:
    ListScreensWalk() : ShownMainWindow(test::TestDatabase::OnFile{}) {}

    void SetUp() override
    {
        ShownMainWindow::SetUp();
        RegisterPunchLogs();
        ShowMain();
        other = db.SecondClient();
    }

    QWidget* OpenScreen(const QString& key)
    {
        main->RunCommand(key);
        QApplication::processEvents();
        const CommandInfo* c = CommandTable::Find(key);
        return c ? main->findChild<QWidget*>(c->screen) : nullptr;
    }

    static QPushButton* Button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    static bool On(QWidget* w, const char* name)
    {
        QPushButton* b = Button(w, name);
        return b && b->isEnabled() && b->isVisibleTo(w);
    }

    // The walk's rows of the screen's table: key -> rows (texts joined by '|').
    std::map<QString, QStringList> Stored(const Screen& s)
    {
        std::map<QString, QStringList> out;
        const QStringList columns =
            db.cn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(s.table))->FieldNames();
        for (const QStringList& r : Rows(QStringLiteral("SELECT * FROM %1%2").arg(s.table, s.where.isEmpty() ? QString() : " WHERE " + s.where))) {
            std::map<QString, QString> byName;
            for (qsizetype i = 0; i < columns.size(); ++i) byName[columns[i].toLower()] = r.value(i);
            out[s.rowKey(byName)] << r.join(QLatin1Char('|'));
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
    }
    void PutBack(const Screen& s)
    {
        Sql(QStringLiteral("DELETE FROM %1%2").arg(s.table, s.where.isEmpty() ? QString() : " WHERE " + s.where));
        Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_kept").arg(s.table));
        if (!s.journal.isEmpty()) {
            Sql(QStringLiteral("DELETE FROM %1").arg(s.journal));
            Sql(QStringLiteral("INSERT INTO %1 SELECT * FROM walk_journal").arg(s.journal));
        }
    }
    void Drop(const Screen& s)
    {
        Sql(QStringLiteral("DROP TABLE walk_kept"));
        if (!s.journal.isEmpty()) Sql(QStringLiteral("DROP TABLE walk_journal"));
    }

    // One sequence: "" when it held, else the fault, naming the seed, the step and the event.
    QString Walk(const Screen& s, unsigned seed, int steps);
    int presses = 0, landed = 0;   // Save and Delete pressed, and those that wrote

    // The sequences per screen, from TALLORA_WALK_SEQUENCES (default `fallback`).
    static int Sequences(int fallback)
    {
        const int n = qEnvironmentVariableIntValue("TALLORA_WALK_SEQUENCES");
        return n > 0 ? n : fallback;
    }

    Screen ComputerNames();
    Screen PassSlips();
    Screen OutbaseLogs();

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
    const auto fault = [&](int step, Ev e, const QString& what) {
        return QStringLiteral("%1 seed %2 step %3 (%4): %5").arg(s.key).arg(seed).arg(step).arg(QString::fromLatin1(Name(e)), what);
    };
    const auto sorted = [](QStringList l) {
        l.sort();
        l.removeDuplicates();
        return l;
    };

    std::vector<Ev> events = {Ev::Click, Ev::Click, Ev::Up, Ev::Down, Ev::Down, Ev::Home, Ev::End, Ev::PgDn, Ev::TypeValue,
                              Ev::TypeValue, Ev::OtherSave, Ev::Save, Ev::Save, Ev::Delete, Ev::Delete};
    if (s.search) events.push_back(Ev::Search);
    if (Button(w, "cmdNew")) events.insert(events.end(), {Ev::New, Ev::New});
    if (Button(w, "cmdEdit")) events.insert(events.end(), {Ev::Edit, Ev::Edit});
    if (s.keyBox) events.insert(events.end(), {Ev::TypeKey, Ev::TypeKeyEnter, Ev::TypeKeyEnter});
    if (!s.pickButton.isEmpty()) events.insert(events.end(), {Ev::Pick, Ev::Pick});

    // the record shown: what the boxes show when nothing is typed over them
    const auto settle = [&] {
        const QStringList boxes = s.boxKeys(w);
        if (!screen->IsChanged()) {
            if (allStored(boxes)) shown = boxes;
            else if (boxes.isEmpty()) shown.clear();
        }
    };
    QString result;
    for (int step = 1; step <= steps && result.isEmpty() && w; ++step) {
        // a screen that lists nothing before an employee is picked starts with a pick
        const bool empty = !s.pickButton.isEmpty() && s.pickButton != QLatin1String("cmdNew") && list->Rows() <= list->FixedRows() + 1 &&
                           list->TextMatrix(list->Rows() - 1, 1).trimmed().isEmpty();
        const Ev e = empty && Below(rng, 3) ? Ev::Pick : events[size_t(Below(rng, int(events.size())))];
        answers.boxes.clear();
        // the key box left for anything but more typing in it (as a click elsewhere leaves it)
        if (s.keyBox && s.keyBox(w)->hasFocus() && e != Ev::TypeKey && e != Ev::TypeKeyEnter) {
            list->setFocus();
            QApplication::processEvents();
            settle();
        }
        if (e == Ev::Save || e == Ev::Delete) {
            QPushButton* b = Button(w, e == Ev::Save ? "cmdSave" : "cmdDelete");
            if (!b || !b->isEnabled()) continue;
            QStringList allowed = shown;
            for (const QString& k : s.boxKeys(w))
                if (!isStored(k)) allowed << k;
            const QString lit = litKeys().join(", "), boxes = s.boxKeys(w).join(", ");
            const auto before = stored;
            const int outside = Outside(s);
            const int journalled = s.journal.isEmpty() ? 0 : Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.journal));
            b->click();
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
            for (const QString& k : changed)
                if (!allowed.contains(k))
                    result = fault(step, e, QStringLiteral("wrote %1, not the record shown (shown: %2; boxes: %3; lit: %4): %5")
                                                .arg(k, shown.join(", "), boxes, lit, heard));
            if (result.isEmpty() && Outside(s) != outside)
                result = fault(step, e, QStringLiteral("wrote rows of %1 outside the walk's: %2").arg(s.table, heard));
            if (result.isEmpty() && !changed.isEmpty()) {
                if (!last.contains(QStringLiteral("success"), Qt::CaseInsensitive) &&
                    !last.contains(QStringLiteral("saved"), Qt::CaseInsensitive) &&
                    !last.contains(QStringLiteral("deleted"), Qt::CaseInsensitive))
                    result = fault(step, e, QStringLiteral("wrote %1 without saying so: %2").arg(changed.join(", "), heard));
                for (const QString& k : changed)
                    if (result.isEmpty() && !std::any_of(questions.begin(), questions.end(), [&](const QString& q) { return s.names(q, k); }))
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
                QTest::keyClicks(box, list->TextMatrix(r, 1).left(1 + Below(rng, 4)).toUpper());
                break;
            }
            case Ev::New:
                if (On(w, "cmdNew")) {
                    const QStringList before = s.boxKeys(w);
                    const bool wasChanged = screen->IsChanged();
                    Button(w, "cmdNew")->click();
                    QApplication::processEvents();
                    // New took effect (not a list closed without a pick, nor a No to dropping typed work)
                    if (s.boxKeys(w) != before || s.boxKeys(w).isEmpty() || (wasChanged && !screen->IsChanged())) {
                        if (On(w, "cmdEdit") || On(w, "cmdDelete"))
                            result = fault(step, e, QStringLiteral("New left Edit or Delete on (boxes: %1; lit: %2)")
                                                        .arg(s.boxKeys(w).join(", "), litKeys().join(", ")));
                        shown.clear();
                        if (On(w, "cmdSave") && s.fillNew) s.fillNew(w, rng);
                    }
                }
                break;
            case Ev::Edit:
                if (On(w, "cmdEdit")) Button(w, "cmdEdit")->click();
                break;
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
            std::printf("%u.%d %s: boxes %s lit %s shown %s%s | %s\n", seed, step, Name(e), qPrintable(s.boxKeys(w).join(",")),
                        qPrintable(litKeys().join(",")), qPrintable(shown.join(",")), screen->IsChanged() ? " (typed)" : "",
                        qPrintable([&] {
                            QStringList all;
                            for (const auto& box : answers.boxes) all << box.prompt.left(60) + "=" + QString::number(box.answer);
                            return all.join(" / ");
                        }()));
        if (!result.isEmpty() || !w) break;
        settle();
        const QStringList boxes = s.boxKeys(w);
        // a stored record shown with Delete on is the one the list lights
        if (!screen->IsChanged() && On(w, "cmdDelete") && allStored(boxes) && sorted(boxes) != sorted(litKeys()))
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

Screen ListScreensWalk::ComputerNames()
{
    Screen s;
    s.key = QStringLiteral("keyDTRComputerName");
    s.table = QStringLiteral("tbcComputerName");
    s.rowKey = [](const auto& r) { return r.at("computername").trimmed().toUpper(); };
    s.list = [](QWidget* w) { return static_cast<frmDTRComputerName*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        const QString name = static_cast<frmDTRComputerName*>(w)->mshlist->TextMatrix(row, 0).trimmed().toUpper();
        return name.isEmpty() ? QStringList() : QStringList{name};
    };
    s.boxKeys = [](QWidget* w) {
        const QString name = static_cast<frmDTRComputerName*>(w)->txtComputerName->text().trimmed().toUpper();
        return name.isEmpty() ? QStringList() : QStringList{name};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key, Qt::CaseInsensitive); };
    s.keyBox = [](QWidget* w) { return static_cast<frmDTRComputerName*>(w)->txtComputerName; };
    s.keyTexts = [](QWidget* w) {
        auto* f = static_cast<frmDTRComputerName*>(w);
        QStringList texts{QStringLiteral("WALK-PC")};
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (!f->mshlist->TextMatrix(r, 0).trimmed().isEmpty()) texts << f->mshlist->TextMatrix(r, 0).trimmed();
        return texts;
    };
    s.typeValue = [](QWidget* w, Rng& rng) {
        QLineEdit* box = static_cast<frmDTRComputerName*>(w)->txtSaveAs;
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QString(QChar(u'A' + Below(rng, 26))));
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbcComputerName SET SaveAs = 'OTHER PROGRAM' WHERE ComputerName = '%1'").arg(key);
    };
    return s;
}

Screen ListScreensWalk::PassSlips()
{
    Screen s;
    s.key = QStringLiteral("keyPassSlip");
    s.table = QStringLiteral("tbtPassSlip");
    s.rowKey = [](const auto& r) { return r.at("empnum") + QLatin1Char('|') + r.at("departure").left(16); };
    s.list = [](QWidget* w) { return static_cast<frmPassSlip*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmPassSlip*>(w)->mshlist;
        const QString empnum = g->TextMatrix(row, 2).trimmed(), departure = StoredMinute(g->TextMatrix(row, 10));
        return empnum.isEmpty() || departure.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + departure};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmPassSlip*>(w);
        const QString empnum = f->txtEmpnum->text().trimmed();
        return empnum.isEmpty() ? QStringList()
                                : QStringList{empnum + QLatin1Char('|') + f->dtpDeparture->Value().toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(ShownMinute(key.section(QLatin1Char('|'), 1))); };
    s.search = [](QWidget* w) { return static_cast<frmPassSlip*>(w)->txtSearch; };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmPassSlip*>(w);
        QLineEdit* box = Below(rng, 2) ? f->txtPurpose : f->txtDestination;
        if (!box->isEnabled()) return;
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QString(QChar(u'a' + Below(rng, 26))));
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmPassSlip*>(w);
        const QDate start = f->dtpDate->Date();
        const QDate day = start.addDays(Below(rng, 10));
        f->dtpDate->setValue(day);
        const QDateTime out(day, QTime(8 + Below(rng, 8), 15 * Below(rng, 4)));
        f->dtpDeparture->setValue(out);
        f->dtpExpectedArrival->setValue(out.addSecs(3600));
        f->dtpActualArrival->setValue(out.addSecs(3600 + 60 * 15 * Below(rng, 3)));
        f->txtDestination->setFocus();
        QTest::keyClicks(f->txtDestination, QStringLiteral("Walk"));
        QTest::keyClicks(f->txtPurpose, QStringLiteral("Errand"));
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtPassSlip SET Purpose = 'OTHER PROGRAM' WHERE Empnum = '%1' AND Departure = '%2:00'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    s.pickButton = QStringLiteral("cmdNew");
    s.picks = {};
    for (const QStringList& r : Rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtPassSlip ORDER BY Empnum"))) s.picks << r.value(0);
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 3")))
        s.picks << r.value(0);
    return s;
}

Screen ListScreensWalk::OutbaseLogs()
{
    Screen s;
    s.key = QStringLiteral("keyOutbaseDTREntry");
    s.table = QStringLiteral("tbtLogSheet");
    QStringList employees;
    for (const QStringList& r : Rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtLogSheet WHERE EntryMode = 'B' ORDER BY Empnum LIMIT 2")))
        employees << QStringLiteral("'%1'").arg(r.value(0));
    s.where = QStringLiteral("Empnum IN (%1)").arg(employees.isEmpty() ? QStringLiteral("''") : employees.join(", "));
    for (QString e : employees) s.picks << e.remove(QLatin1Char('\''));
    s.journal = QStringLiteral("tbtAlteredLog");
    s.rowKey = [](const auto& r) { return r.at("empnum") + QLatin1Char('|') + r.at("logdate").left(16) + QLatin1Char('|') + r.at("direction"); };
    s.journalKeys = [](const auto& r) {
        return QStringList{r.at("empnum") + QLatin1Char('|') + r.at("logdate").left(16) + QLatin1Char('|') + r.at("direction"),
                           r.at("empnum") + QLatin1Char('|') + r.at("oldlogdate").left(16) + QLatin1Char('|') + r.at("olddirection")};
    };
    s.list = [](QWidget* w) { return static_cast<frmOutbaseDTR*>(w)->mshDTR; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmOutbaseDTR*>(w)->mshDTR;
        const auto key = [g](int r) {
            return g->TextMatrix(r, 1).trimmed() + QLatin1Char('|') + StoredMinute(g->TextMatrix(r, 2)) + QLatin1Char('|') +
                   g->TextMatrix(r, 3).trimmed();
        };
        const auto type = [g](int r) { return r >= 1 && r < g->Rows() ? g->TextMatrix(r, 3).trimmed() : QString(); };
        if (type(row).isEmpty()) return QStringList();
        // the pair around the row: a time-in and the time-out after it
        const int in = type(row) == QLatin1String("I") ? row : row - 1, out = in + 1;
        if (type(in) == QLatin1String("I") && type(out) == QLatin1String("O")) return QStringList{key(in), key(out)};
        return QStringList{key(row)};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        const QString empnum = f->txtFileValue[0]->text().trimmed();
        QStringList keys;
        const QString in = StoredMinute(f->dtpFileValue[0]->Text()), out = StoredMinute(f->dtpFileValue[1]->Text());
        if (empnum.isEmpty() || in.isEmpty() || out.isEmpty()) return keys;
        return QStringList{empnum + QStringLiteral("|") + in + QStringLiteral("|I"), empnum + QStringLiteral("|") + out + QStringLiteral("|O")};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(ShownMinute(key.section(QLatin1Char('|'), 1, 1))); };
    const auto moved = [](MaskEdBox* box, int minutes) {
        const QDateTime t = QDateTime::fromString(box->Text(), QStringLiteral("MM/dd/yyyy HH:mm"));
        if (t.isValid()) box->setDigits(t.addSecs(60 * minutes).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    };
    s.typeValue = [moved](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        MaskEdBox* box = f->dtpFileValue[Below(rng, 2)];
        if (!box->isEnabled()) return;
        moved(box, (Below(rng, 2) ? 1 : -1) * 15 * (1 + Below(rng, 8)));
        f->MarkChanged();   // as typing marks it
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        const QDate start = ParseDate(Ctx().gPayrollSetup().StartDate()).value_or(QDate(2027, 1, 1));
        const QDateTime in(start.addDays(Below(rng, 12)), QTime(6 + Below(rng, 12), 0));
        f->dtpFileValue[0]->setDigits(in.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->dtpFileValue[1]->setDigits(in.addSecs(3600 * (1 + Below(rng, 4))).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->MarkChanged();
    };
    s.otherSave = [](const QString& key) {
        const QString when = key.section(QLatin1Char('|'), 1, 1);
        const QDateTime t = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
        return QStringLiteral("UPDATE tbtLogSheet SET LogDate = '%1' WHERE Empnum = '%2' AND LogDate = '%3:00' AND Direction = '%4'")
            .arg(t.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), key.section(QLatin1Char('|'), 0, 0), when,
                 key.section(QLatin1Char('|'), 2, 2));
    };
    s.pickButton = QStringLiteral("cmdShowList");
    return s;
}

// Failing seeds kept as fixed cases: screen key, seed. Pass Slip 3 and 5: a new slip saved under a
// question that named no slip. Computer Name 20 and 29: a listed name typed, then the Save As box
// clicked (which loads the name's row, as leaving the box does), then Save. Outbase DTR 492: a
// deletion refused by the question that says another user changed the pair. Outbase DTR 456, 484
// and 578: a new pair whose time-out falls on the minute of a stored time-out (the clock's 12:00)
// wrote the time-in alone and journalled the time-out as added.
const std::vector<std::pair<const char*, unsigned>> kFixedSeeds = {
    {"keyPassSlip", 3},          {"keyPassSlip", 5},          {"keyDTRComputerName", 20}, {"keyDTRComputerName", 29},
    {"keyOutbaseDTREntry", 492}, {"keyOutbaseDTREntry", 456}, {"keyOutbaseDTREntry", 484}, {"keyOutbaseDTREntry", 578}};

TEST_F(ListScreensWalk, EveryButtonActsOnTheRecordTheScreenShows)
{
    const int sequences = Sequences(80);
    const int steps = 30;
    QStringList faults;
    int walked = 0;
    for (const Screen& s : {ComputerNames(), PassSlips(), OutbaseLogs()}) {
        SCOPED_TRACE(s.key.toStdString());
        Keep(s);
        std::vector<unsigned> seeds;
        for (const auto& [key, seed] : kFixedSeeds)
            if (s.key == QLatin1String(key)) seeds.push_back(seed);
        const unsigned first = unsigned(std::max(1, qEnvironmentVariableIntValue("TALLORA_WALK_FIRST_SEED")));
        for (int i = 0; i < sequences; ++i)
            if (std::find(seeds.begin(), seeds.end(), first + unsigned(i)) == seeds.end()) seeds.push_back(first + unsigned(i));
        for (unsigned seed : seeds) {
            const QString fault = Walk(s, seed, steps);
            ++walked;
            PutBack(s);
            if (!fault.isEmpty()) {
                faults << fault;
                if (faults.size() >= 5) break;
            }
        }
        Drop(s);
        std::printf("%s: %d Save or Delete pressed, %d wrote\n", qPrintable(s.key), presses, landed);
        presses = landed = 0;
    }
    std::printf("sequences walked: %d\n", walked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

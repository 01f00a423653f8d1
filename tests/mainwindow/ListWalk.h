#pragma once
// The random walk over the list screens (ListScreensWalkTest.cpp): what it needs of one screen.
// Each screen's description lives in a file of its area (ListWalk<Area>.cpp) and joins the walk
// by registering itself; the walk's own check over the dispatcher's table names any screen with
// a list and writing buttons that has no description.
#include <QDateTime>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <random>
#include <vector>

class QWidget;

namespace tallora {
class FlexGrid;
}

namespace tallora::walk {

using Rng = std::mt19937;

inline int Below(Rng& rng, int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }

// "MM/dd/yyyy HH:mm" (as the screens show a time) as the stored text's first 16 characters.
inline QString StoredMinute(const QString& shown)
{
    const QDateTime t = QDateTime::fromString(shown.trimmed().left(16), QStringLiteral("MM/dd/yyyy HH:mm"));
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

inline QString ShownMinute(const QString& stored)
{
    const QDateTime t = QDateTime::fromString(stored.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    return t.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

using Row = std::map<QString, QString>;   // a stored row: lower-case column name -> text

// What the walk needs of one screen.
struct Screen {
    QString key;     // the dispatcher key
    QString table;   // the table its records live in
    QString where;   // the rows of the table the walk may reach ("" every row)
    QString journal; // a table whose added rows must name a record written ("" none)
    // A stored row's key, and the keys a journal row names (by column name).
    std::function<QString(const Row&)> rowKey;
    std::function<QStringList(const Row&)> journalKeys;
    std::function<FlexGrid*(QWidget*)> list;
    // The record a lit row stands for, and the record the boxes show (its stored rows' keys).
    std::function<QStringList(QWidget*, int row)> litKeys;
    std::function<QStringList(QWidget*)> boxKeys;
    // Whether a question names the record of a key.
    std::function<bool(const QString& question, const QString& key)> names;
    std::function<QLineEdit*(QWidget*)> search;   // null: no search box
    int searchCol = 1;                              // the list column the search finds (a name)
    std::function<QLineEdit*(QWidget*)> keyBox;   // null: the key is not typed
    std::function<QStringList(QWidget*)> keyTexts;
    std::function<void(QWidget*, Rng&)> typeValue;
    std::function<void(QWidget*, Rng&)> fillNew;   // after New: a new record's values
    std::function<QString(const QString& key)> otherSave;   // a second program's change of the stored row (SQL)
    QString pickButton;   // the button that picks an employee ("" none)
    QStringList picks;    // the codes the employee list answers with
    // The buttons that write the record shown (pressed now and then); a name no button has is a
    // menu item's (a context menu's), triggered.
    QStringList writers = {QStringLiteral("cmdSave"), QStringLiteral("cmdDelete")};
    // The New, Edit, Delete and Save buttons, for a screen that names them otherwise ("": none).
    QString newButton = QStringLiteral("cmdNew"), editButton = QStringLiteral("cmdEdit"), deleteButton = QStringLiteral("cmdDelete"),
            saveButton = QStringLiteral("cmdSave");
    // Words besides "success", "saved" and "deleted" by which a message says a write was done.
    QStringList doneWords;
    // Done once the screen is open, before the events (a user picked whose rows the list shows).
    std::function<void(QWidget*)> setUp;
    // Seeds that once failed, kept as fixed cases (the file says what each found).
    std::vector<unsigned> fixedSeeds;

    // Optional, for screens that differ from the common kind (the defaults keep the others as they are).
    // Whether every write comes after a question (false: the screen asks none before a write; the
    // questions it does ask still name the record).
    bool asksBeforeWrite = true;
    // Columns a write may change in other rows of the table too (the description says why).
    QStringList ignoredColumns;
    // Further tables a write may touch, put back before each sequence as the screen's own table.
    QStringList kept;
    // The boxes name several records that one write writes together (the employees listed for a
    // day, the employees ticked): a write may change any of them, stored or not, and its question
    // names each of them and no other record the list shows.
    bool wholeList = false;
    // A query whose rows stand for the table's where the walk compares them (the table's rows
    // with their header's columns); "" the table's own rows.
    QString compared;
    // Statements run on the screen's table (or a table of `kept`) before its rows are kept (more
    // rows to walk over); those tables are put back as they were after the screen's walk.
    QStringList setUpRows;
    // Buttons that take the lit row off the list the boxes show (the table is written by Save):
    // pressed now and then; what they take off is the row the list lit, and their question names it.
    QStringList removers;
};

// The walk's view of the demo database, for a description's queries.
struct WalkDb {
    std::function<std::vector<QStringList>(const QString& sqliteQuery)> rows;
};

using ScreenFactory = Screen (*)(const WalkDb&);

// The screens described, in the order registered; AddScreen returns true (for a static).
std::vector<ScreenFactory>& Described();
inline bool AddScreen(ScreenFactory f)
{
    Described().push_back(f);
    return true;
}

} // namespace tallora::walk

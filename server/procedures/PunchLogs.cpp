// Punch logs: the pull of the clocks' punches into the import's staging table, the server-side
// punch-file import, the read-back of staged punches, the upload to the log sheet, the journal of
// manual changes (which it also applies) and the machine-number look-up.
#include "server/PunchFile.h"
#include "server/Server.h"
#include "server/procedures/PaidOnce.h"
#include "server/TextLengths.h"
#include "server/procedures/PunchDay.h"
#include "server/procedures/PunchOwner.h"


#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

const char* const kName =
    "m.Lastname || ', ' || m.Firstname || CASE WHEN coalesce(m.Middlename, '') = '' THEN '' "
    "ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END";

// A range of whole days: from the first day's midnight up to (not including) the midnight after
// the last day; a last value that carries a time of day ends there instead.
struct DayRange {
    QString from, until;
};

DayRange Days(const ProcArgs& a, int first)
{
    const QVariant f = DateArg(a, first), t = DateArg(a, first + 1);
    if (f.isNull() || t.isNull()) throw ServerError(QStringLiteral("A date range is required."));
    const QDateTime to = NaiveDateTime(t.toString().left(19));
    const bool wholeDay = to.time() == QTime(0, 0);
    return {f.toString(), wholeDay ? StoredText(to.date().addDays(1)) : StoredText(to.addSecs(1))};
}

// The first and last second of the minute that holds a date-time.
std::pair<QString, QString> MinuteOf(const QDateTime& t)
{
    const QDateTime m(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::UTC);
    return {StoredText(m), StoredText(m.addSecs(59))};
}

// The same of a stored date-time text: its minute ("yyyy-MM-dd HH:mm") as it stands.
std::pair<QString, QString> MinuteOf(const QString& stored)
{
    if (stored.size() != 19) return MinuteOf(NaiveDateTime(stored));
    QString first = stored, last = stored;
    first.replace(17, 2, QLatin1String("00"));
    last.replace(17, 2, QLatin1String("59"));
    return {first, last};
}

QString DirectionOfCode(const QString& code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("1")) return QStringLiteral("I");
    if (c == QLatin1String("3")) return QStringLiteral("O");
    if (c == QLatin1String("2")) return QStringLiteral("X");
    throw ServerError(QStringLiteral("The punch code must be 1, 2 or 3."));
}

QString CompanyFilter(const char* machineColumn, int param)
{
    return QStringLiteral(" AND (?%1 = '' OR %2 IN (SELECT MachineNum FROM tbcMaster WHERE CompanyCode = ?%1))")
        .arg(param)
        .arg(QLatin1String(machineColumn));
}

} // namespace

// Every road that turns a machine number into an employee gives that same one.
QString PunchOwner(const QString& machine)
{
    return QStringLiteral("(SELECT o.Empnum FROM tbcMaster o WHERE o.MachineNum = %1 ORDER BY o.Empnum LIMIT 1)").arg(machine);
}

namespace {

// A text column's length, for a writer with the column's row checks set aside that holds its
// values to it itself: longer text is refused as the checks would (TooLongText).
class HeldColumn {
public:
    HeldColumn(const char* table, const char* column)
        : m_column{QString::fromLatin1(table), QString::fromLatin1(column),
                   TextLength(QString::fromLatin1(table), QString::fromLatin1(column))}
    {
    }
    void Hold(QStringView value) const
    {
        if (m_column.length < 0 || value.size() <= m_column.length) return;
        // (the engines count characters, not UTF-16 units)
        if (value.toString().toUcs4().size() <= m_column.length) return;
        throw ServerError(TooLongText(m_column));
    }

private:
    TextColumn m_column;
};

} // namespace

QHash<QString, Carrier> Carriers(Engine& db)
{
    // (each number as stored, its employee by PunchOwner itself: numbers that differ in letter case
    // or trailing blanks are one number to the database, and have one employee)
    QHash<QString, Carrier> out;
    const ResultSet rs = db.query(QStringLiteral("SELECT k.MachineNum, m.Empnum, %1 FROM (SELECT DISTINCT MachineNum || '' AS MachineNum "
                                                 "FROM tbcMaster WHERE MachineNum IS NOT NULL) k JOIN tbcMaster m ON m.Empnum = %2")
                                      .arg(QLatin1String(kName), PunchOwner(QStringLiteral("k.MachineNum"))));
    for (const QVariantList& r : rs.rows) out.insert(r[0].toString(), {r[1].toString(), r[2].toString()});
    return out;
}

namespace {

// The preview's texts of a stored date-time, each made once and numbered in its column: a large
// import repeats a few thousand machine numbers, days and times over many rows.
class PreviewTexts {
public:
    // numbers of the machine number, date "MM/dd/yyyy", time "HH:mm:ss", date and time
    struct Punch {
        quint32 machine, date, time, dateTime;
    };
    Punch Of(QByteArrayView machine, QByteArrayView stored)
    {
        Punch p;
        p.machine = Index(m_machineIds, machines, machine, [&] { return QString::fromUtf8(machine); });
        // the rows come in time order: many share the date-time of the row before
        if (m_haveLast && View(stored) == m_last) {
            p.date = m_lastPunch.date, p.time = m_lastPunch.time, p.dateTime = m_lastPunch.dateTime;
            return p;
        }
        // the date is the text's first ten characters and the time the eight after the blank,
        // read as they stand (an ASCII text: a character is a byte)
        const bool ascii = std::all_of(stored.begin(), stored.end(), [](char c) { return uchar(c) < 0x80; });
        if (!ascii) {
            m_haveLast = false;
            const QString text = QString::fromUtf8(stored);
            p.date = Add(dates, DateOf(text));
            p.time = Add(times, text.mid(11, 8));
            p.dateTime = Add(dateTimes, dates[p.date] + QLatin1Char(' ') + times[p.time]);
            return p;
        }
        const QByteArrayView day = stored.first(std::min<qsizetype>(10, stored.size()));
        const QByteArrayView clock = stored.size() > 11 ? stored.sliced(11, std::min<qsizetype>(8, stored.size() - 11)) : QByteArrayView();
        p.date = Index(m_days, dates, day, [&] { return DateOf(QString::fromLatin1(stored)); });
        p.time = Index(m_clocks, times, clock, [&] { return QString::fromLatin1(clock); });
        const quint64 both = (quint64(p.date) << 32) | quint64(p.time);
        auto dt = m_dateTimes.find(both);
        if (dt == m_dateTimes.end())
            dt = m_dateTimes.emplace(both, Add(dateTimes, dates[p.date] + QLatin1Char(' ') + times[p.time])).first;
        p.dateTime = dt->second;
        m_last.assign(View(stored));
        m_lastPunch = p;
        m_haveLast = true;
        return p;
    }
    // The number of a short text (a punch type) numbered the same way.
    quint32 Type(QByteArrayView text)
    {
        // (a type of one byte, as nearly all are, is found by that byte)
        if (text.size() == 1) {
            quint32& known = m_oneByteTypes[uchar(text[0])];
            if (known == 0) known = Index(m_typeIds, types, text, [&] { return QString::fromUtf8(text); }) + 1;
            return known - 1;
        }
        return Index(m_typeIds, types, text, [&] { return QString::fromUtf8(text); });
    }

    // The machine numbers' numbers in the order of their UTF-8 texts, byte by byte (SQLite's
    // BINARY order).
    std::vector<quint32> MachinesInOrder() const
    {
        std::vector<std::pair<const std::string*, quint32>> byText;
        byText.reserve(m_machineIds.size());
        for (const auto& [text, id] : m_machineIds) byText.emplace_back(&text, id);
        std::sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
        std::vector<quint32> ids;
        ids.reserve(byText.size());
        for (const auto& entry : byText) ids.push_back(entry.second);
        return ids;
    }

    // each column's texts, by their numbers
    std::vector<QString> machines, dates, times, dateTimes, types;

private:
    // texts looked up by their bytes where they stand, without a copy
    struct ByBytes {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    using Known = std::unordered_map<std::string, quint32, ByBytes, std::equal_to<>>;
    static std::string_view View(QByteArrayView bytes) { return {bytes.data(), size_t(bytes.size())}; }
    static QString DateOf(const QString& stored)
    {
        return stored.mid(5, 2) + QLatin1Char('/') + stored.mid(8, 2) + QLatin1Char('/') + stored.left(4);
    }
    static quint32 Add(std::vector<QString>& texts, QString text)
    {
        texts.push_back(std::move(text));
        return quint32(texts.size() - 1);
    }
    // The number of a text in `texts`, made and added when it is new.
    template <typename Make>
    static quint32 Index(Known& known, std::vector<QString>& texts, QByteArrayView bytes, Make make)
    {
        auto it = known.find(View(bytes));
        if (it == known.end()) it = known.emplace(std::string(View(bytes)), Add(texts, make())).first;
        return it->second;
    }
    Known m_machineIds, m_typeIds, m_days, m_clocks;
    std::array<quint32, 256> m_oneByteTypes{};   // a one-byte type's number + 1, 0 while unknown
    std::unordered_map<quint64, quint32> m_dateTimes;
    // the last stored date-time read in ASCII, and its numbers
    bool m_haveLast = false;
    std::string m_last;
    Punch m_lastPunch{};
};

// Texts numbered by their first appearance, each kept once.
struct NumberedTexts {
    std::vector<QString> texts;
    QHash<QString, quint32> ids;
    quint32 Of(const QString& text)
    {
        const auto it = ids.constFind(text);
        if (it != ids.constEnd()) return *it;
        texts.push_back(text);
        return *ids.insert(text, quint32(texts.size() - 1));
    }
};

std::vector<QVariant> Values(std::vector<QString>&& texts)
{
    std::vector<QVariant> out;
    out.reserve(texts.size());
    for (QString& t : texts) out.emplace_back(std::move(t));
    texts = {};
    return out;
}

// The staged punches of a range as StagedPunches gives them, read in time order; `inStagedOrder`
// orders the punches of one date-time by the order they were staged in, a sort by the database.
// Without it they come as the date index holds them, and nothing is given (no rows) when a
// machine number's punches of one date-time (two types in one second) did not come in the order
// they were staged in, or a date-time was not in the stored form.
std::optional<ResultSet> ReadStagedPunches(Engine& db, const QHash<QString, Carrier>& carriers, const DayRange& range,
                                           const QString& machine, const QString& company, bool inStagedOrder)
{
    ResultSet out;
    out.columns = QStringList{QStringLiteral("MACH. NO."), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("DATE"),
                              QStringLiteral("TIME"), QStringLiteral("TYPE"), QStringLiteral("DATE TIME"),
                              QStringLiteral("EMPNUM")};
    out.dateColumns.assign(7, false);
    PreviewTexts texts;
    NumberedTexts names, empnums;
    const QString unknown = QStringLiteral("UNKNOWN");
    // each machine number's name and employee number, by the machine's number
    struct Shown {
        quint32 name, empnum;
    };
    std::vector<Shown> shown;
    // each machine number's punches in the order read (in time order): the numbers of their date,
    // time, type and date-time
    struct Cells {
        quint32 date, time, type, dateTime;
    };
    std::vector<std::vector<Cells>> byMachine;
    size_t rows = 0;
    // each machine number's last row: its date-time's number and its id (the rows come in
    // date-time order: two rows of one date-time are of one run)
    struct Last {
        quint32 dateTime;
        qint64 id;
    };
    std::vector<Last> last;
    bool inOrder = true;
    // the stored date-time is read as its text ("yyyy-MM-dd HH:mm:ss") and cut into the columns
    db.forEachRow(
        QStringLiteral("SELECT h.MachineNum, h.Transdate || '', h.PunchType, h.HandpunchId FROM tbtHandpunch h "
                       "WHERE h.Transdate >= ?1 AND h.Transdate < ?2 AND (?3 = '' OR h.MachineNum = ?3)") +
            CompanyFilter("h.MachineNum", 4) +
            (inStagedOrder ? QStringLiteral(" ORDER BY h.Transdate, h.HandpunchId") : QStringLiteral(" ORDER BY h.Transdate")),
        {range.from, range.until, machine, company},
        [&](const Engine::Row& r) {
            if (!inOrder) return;
            const PreviewTexts::Punch p = texts.Of(r.utf8(0), r.utf8(1));
            if (p.machine == shown.size()) {
                const auto found = carriers.constFind(texts.machines[p.machine]);
                const bool known = found != carriers.constEnd();
                shown.push_back({names.Of(known ? found->name : unknown), empnums.Of(known ? found->empnum : QString())});
                last.push_back({std::numeric_limits<quint32>::max(), 0});
                byMachine.emplace_back();
            }
            if (!inStagedOrder) {
                // (a date-time of the stored form is numbered by its text: one number, one text)
                if (!HasStoredForm(r.utf8(1))) {
                    inOrder = false;
                    return;
                }
                const qint64 id = r.value(3).toLongLong();
                Last& before = last[p.machine];
                if (before.dateTime == p.dateTime && before.id > id) {
                    inOrder = false;
                    return;
                }
                before = {p.dateTime, id};
            }
            byMachine[p.machine].push_back({p.date, p.time, texts.Type(r.utf8(2)), p.dateTime});
            ++rows;
        });
    if (!inOrder) return std::nullopt;
    // the machine numbers in the order of their texts (code unit by code unit), each one's
    // punches in the time order they came in
    out.packed.cells.resize(rows * 7);
    quint32* cell = out.packed.cells.data();
    for (const quint32 m : texts.MachinesInOrder()) {
        const Shown who = shown[m];
        for (const Cells& c : byMachine[m]) {
            const quint32 row[] = {m, who.name, c.date, c.time, c.type, c.dateTime, who.empnum};
            cell = std::copy(std::begin(row), std::end(row), cell);
        }
        byMachine[m] = {};
    }
    out.packed.values.reserve(7);
    for (std::vector<QString>* column : {&texts.machines, &names.texts, &texts.dates, &texts.times, &texts.types, &texts.dateTimes, &empnums.texts})
        out.packed.values.push_back(Values(std::move(*column)));
    return out;
}

// The staged punches of a range as the preview shows them: machine number, employee name, date,
// time, type, date and time, employee number; each employee's punches together, in time order,
// those of one date-time in the order they were staged in.
// The rows are made packed as the query reads them (none of its rows is held, and no row is ever
// a list of values): each column's texts once, a number per cell. The query reads them in time
// order along the date index, each machine number's apart, and are put together in the order of
// the machine numbers after: no sort of the rows by the database, which would hold every row's
// texts. The punches
// of one date-time come as the index holds them, by machine number and type: only when two of one
// machine number came out of the order they were staged in is the range read again, those of each
// date-time sorted by the database.
ResultSet StagedPunches(Engine& db, const DayRange& range, const QString& machine, const QString& company)
{
    const QHash<QString, Carrier> carriers = Carriers(db);
    if (std::optional<ResultSet> rows = ReadStagedPunches(db, carriers, range, machine, company, false)) return std::move(*rows);
    return *ReadStagedPunches(db, carriers, range, machine, company, true);
}

// Stages the clocks' punches of a range that are not staged yet; a punch a timekeeper deleted or
// corrected by hand is left out, and the staged rows (manual additions included) stay.
Result InitializedImportDTR(Server& s, const ProcArgs& a)
{
    const DayRange range = Days(a, 0);
    s.engine().execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) "
                                      "SELECT c.MachineNum, ") + PunchOwner(QStringLiteral("c.MachineNum")) + QStringLiteral(", "
                                      "c.TransDate, c.Direction, '0' FROM tbtClockTransaction c "
                                      "WHERE c.TransDate >= ?1 AND c.TransDate < ?2 AND c.Voided = '0' "
                                      "AND NOT EXISTS (SELECT 1 FROM tbtHandpunch h WHERE h.Transdate = c.TransDate "
                                      "AND h.MachineNum = c.MachineNum AND h.PunchType = c.Direction)") +
                           CompanyFilter("c.MachineNum", 3),
                       {range.from, range.until, a.code(2)});
    return std::nullopt;
}

// One employee's punches of a range for the DTR inquiry (an employee code, or a machine number:
// its punches' employee, PunchOwner): the log sheet's rows (clock, manual and outbase) and the
// staged punches of that employee not uploaded yet, in the staged punches' columns and time order.
ResultSet InquiryPunches(Engine& db, const DayRange& range, const QString& number)
{
    const ResultSet who = db.query(QStringLiteral("SELECT Empnum, coalesce(MachineNum, ''), %1 FROM tbcMaster m "
                                                  "WHERE MachineNum = ?1 OR Empnum = ?1 "
                                                  "ORDER BY CASE WHEN Empnum = ?1 THEN 0 ELSE 1 END, Empnum LIMIT 1")
                                       .arg(QLatin1String(kName)),
                                   {number});
    const QString empnum = who.rows.empty() ? QString() : who.rows[0][0].toString();
    const QString machine = who.rows.empty() ? number : who.rows[0][1].toString();
    const QString name = who.rows.empty() ? QStringLiteral("UNKNOWN") : who.rows[0][2].toString();
    const ResultSet src = db.query(
        QStringLiteral("SELECT LogDate || '' AS t, Direction FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate >= ?2 AND LogDate < ?3 "
                       "UNION SELECT h.Transdate || '', h.PunchType FROM tbtHandpunch h WHERE h.MachineNum = ?4 AND ?4 <> '' "
                       "AND h.Uploaded = '0' AND h.Transdate >= ?2 AND h.Transdate < ?3 AND ") +
            PunchOwner(QStringLiteral("h.MachineNum")) + QStringLiteral(" = ?1 ORDER BY 1"),
        {empnum, range.from, range.until, machine});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("MACH. NO."), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("DATE"),
                              QStringLiteral("TIME"), QStringLiteral("TYPE"), QStringLiteral("DATE TIME"),
                              QStringLiteral("EMPNUM")};
    out.dateColumns.assign(7, false);
    for (const QVariantList& r : src.rows) {
        const QString stored = r[0].toString();
        const QString date = stored.mid(5, 2) + QLatin1Char('/') + stored.mid(8, 2) + QLatin1Char('/') + stored.left(4);
        const QString time = stored.mid(11, 8);
        out.rows.push_back({machine.isEmpty() ? number : machine, name, date, time, r[1], date + QLatin1Char(' ') + time, empnum});
    }
    return out;
}

// from, to, machine number ('' for all), caller flag ('1' the import, '0' the DTR inquiry),
// company code.
Result ImportDTR(Server& s, const ProcArgs& a)
{
    if (a.code(3) == QLatin1String("0")) return InquiryPunches(s.engine(), Days(a, 0), a.code(2));
    return StagedPunches(s.engine(), Days(a, 0), a.code(2), a.code(4));
}

Result GetImportedData(Server& s, const ProcArgs& a)
{
    return StagedPunches(s.engine(), Days(a, 0), QString(), QString());
}

// Rows inserted many to a statement: a large file goes in without a statement per punch. The
// statement's head names the target; its tail (after the rows, which it reads as `v`) may filter
// them. A row's values are bound where they stand: they must outlive the next Flush(). Returns
// the rows the statements inserted.
class BatchInsert {
public:
    BatchInsert(Engine& db, QString head, int columns, QString tail = QString())
        : m_db(db), m_head(std::move(head)), m_tail(std::move(tail)), m_columns(columns)
    {
        m_values.reserve(size_t(kRows * columns));
    }
    void Add(std::initializer_list<Engine::Param> row)
    {
        m_values.insert(m_values.end(), row);
        if (++m_rows == kRows) Flush();
    }
    void Flush()
    {
        if (m_rows == 0) return;
        if (m_rows != m_textRows) {
            const QString tuple = QLatin1Char('(') + QStringLiteral("?,").repeated(m_columns - 1) + QStringLiteral("?)");
            m_text = m_head;
            for (int i = 0; i < m_rows; ++i) m_text += (i ? QStringLiteral(",") : QString()) + tuple;
            m_text += m_tail;
            m_textRows = m_rows;
        }
        m_inserted += m_db.execute(m_text, std::span<const Engine::Param>(m_values));
        m_values.clear();
        m_rows = 0;
    }
    int Inserted() const { return m_inserted; }

private:
    static constexpr int kRows = 100;
    Engine& m_db;
    QString m_head, m_tail, m_text;
    int m_columns;
    std::vector<Engine::Param> m_values;
    int m_rows = 0, m_textRows = 0, m_inserted = 0;
};

// The engine's bulk load for the time of an import (for the file's engine, a large page cache:
// the rows of a large file stay in memory until the commit instead of spilling to the
// write-ahead log mid-transaction). The usual cache, and with it the usual memory, comes back
// after.
class ImportPageCache {
public:
    explicit ImportPageCache(Engine& db) : m_db(db) { m_db.beginBulkLoad(); }
    ~ImportPageCache()
    {
        try {
            m_db.endBulkLoad();
        } catch (const ServerError&) {
            // the cache stays large until the connection closes
        }
    }
    ImportPageCache(const ImportPageCache&) = delete;
    ImportPageCache& operator=(const ImportPageCache&) = delete;

private:
    Engine& m_db;
};

// The work of a bulk call, whole or not at all without a savepoint of its own (a savepoint keeps
// a copy of every page the call changes): inside the caller's transaction a failure rolls the
// whole transaction back; outside one the call is a transaction of its own.
template <typename Work>
auto WholeOrNothing(Engine& db, Work&& work)
{
    const bool own = !db.inTransaction();
    if (own) db.begin();
    try {
        auto result = work();
        if (own) db.commit();
        return result;
    } catch (...) {
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (const ServerError&) {
            }
        }
        throw;
    }
}

// Reads a punch file (the path is the server's own: checked, never run) into the staging table;
// a punch staged already is not added again (the table's unique index refuses it), nor is one a
// timekeeper voided (the clocks' table remembers it). The file's punches are staged only: the
// clocks' table is the clocks' feed, which a file is not. Answers one row: the punches read, those
// new to the staging table, the duplicates and the unreadable lines.
// The staging table's row checks are set aside for the import's inserts (a check of each row,
// and each statement's rows staged through a temporary table first): the import holds the
// lengths of what it writes itself, a machine number's and its employee's once for the run of its
// punches.
Result ImportPunchFile(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString path = CheckedPunchFilePath(a.text(0));
    struct Counts {
        PunchFileContents file;   // the counts of duplicates and unreadable lines (no punches)
        qint64 punches = 0;
        int added = 0;
    };
    // The file is staged as it is read, piece by piece: a failure to read it part way undoes
    // what was staged with everything else.
    const Counts counts = WholeOrNothing(db, [&] {
        const QHash<QString, Carrier> carriers = Carriers(db);
        const ImportPageCache cache(db);
        RowChecksAside aside(db, QStringLiteral("tbtHandpunch"));
        static const HeldColumn stagedMachine("tbtHandpunch", "MachineNum"), stagedEmpnum("tbtHandpunch", "Empnum"),
            stagedType("tbtHandpunch", "PunchType");
        // The punches a timekeeper voided are left out: a few among the clocks' many, found by
        // their own index, joined rather than looked up by a subquery (which opened its cursors
        // anew for every row). Where none is voided (looked at in the import's own transaction,
        // before the file is read), the rows go in without the join.
        const bool anyVoided = db.scalar(QStringLiteral("SELECT 1 FROM tbtClockTransaction INDEXED BY ixClockTransactionVoided "
                                                        "WHERE Voided = '1' LIMIT 1"))
                                   .isValid();
        const QString into = QStringLiteral("INSERT OR IGNORE INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType");
        BatchInsert stagedRows =
            anyVoided ? BatchInsert(db,
                                    into + QStringLiteral(", Uploaded) SELECT v.column1, v.column2, v.column3, v.column4, '0' FROM (VALUES "),
                                    4,
                                    QStringLiteral(") v LEFT JOIN tbtClockTransaction c INDEXED BY ixClockTransactionVoided "
                                                   "ON c.MachineNum = v.column1 "
                                                   "AND c.TransDate = v.column3 AND c.Direction = v.column4 AND c.Voided = '1' "
                                                   "WHERE c.MachineNum IS NULL"))
                      : BatchInsert(db, into + QStringLiteral(") VALUES "), 4);
        Counts c;
        QString badge;   // the last punch's machine number, and its employee
        auto carrier = carriers.constEnd();
        c.file = ReadPunchFileAt(path, kLargestPunchFile, [&](std::vector<FilePunch>&& punches) {
            for (const FilePunch& p : punches) {
                // a machine number's punches come one after another: its employee is looked up
                // once for them
                if (p.badge != badge) {
                    badge = p.badge;
                    carrier = carriers.constFind(badge);
                    stagedMachine.Hold(badge);
                    if (carrier != carriers.constEnd()) stagedEmpnum.Hold(carrier->empnum);
                }
                stagedType.Hold(p.type);
                stagedRows.Add({Engine::Param::Of(p.badge),
                                carrier == carriers.constEnd() ? Engine::Param{} : Engine::Param::Of(carrier->empnum),
                                Engine::Param::Of(p.when), Engine::Param::Of(p.type)});
            }
            // the rows are bound where they stand: the piece's punches go in before it goes
            stagedRows.Flush();
            c.punches += qint64(punches.size());
        });
        c.added = stagedRows.Inserted();
        aside.restore();
        return c;
    });
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Punches"), QStringLiteral("Imported"), QStringLiteral("Duplicates"),
                              QStringLiteral("Unreadable")};
    out.dateColumns.assign(4, false);
    out.rows.push_back({counts.punches, counts.added, counts.file.duplicates, counts.file.unreadable});
    return out;
}

// Gives the staged punches (of a range, when one is sent) that have none their employee numbers.
Result InitializedImportedData(Server& s, const ProcArgs& a)
{
    const bool ranged = !a.code(0).isEmpty();
    const DayRange range = ranged ? Days(a, 0) : DayRange{QStringLiteral("1900-01-01 00:00:00"), QStringLiteral("9999-12-31 00:00:00")};
    s.engine().execute(QStringLiteral("UPDATE tbtHandpunch SET Empnum = ") + PunchOwner(QStringLiteral("tbtHandpunch.MachineNum")) +
                           QStringLiteral(" WHERE Transdate >= ?1 AND Transdate < ?2 AND Empnum IS NULL"),
                       {range.from, range.until});
    return std::nullopt;
}

// The staged punches of an overwritten range start again as not uploaded (a row that is so
// already is not written again: a large import's rows all are).
Result InitHandPunch(Server& s, const ProcArgs& a)
{
    const DayRange range = Days(a, 0);
    s.engine().execute(QStringLiteral("UPDATE tbtHandpunch SET Uploaded = '0' WHERE Transdate >= ?1 AND Transdate < ?2 "
                                      "AND Uploaded IS NOT '0'"),
                       {range.from, range.until});
    return std::nullopt;
}

// Nothing to prepare: the log sheet keeps its punches, and a punch it already holds is not
// added again by the row calls. The company code, when sent, must be a company.
Result SaveToLogSheetInitialize(Server& s, const ProcArgs& a)
{
    if (!a.code(0).isEmpty() &&
        s.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcCompanySetup WHERE Code = ?1"), {a.code(0)}).toInt() == 0)
        throw ServerError(QStringLiteral("No such company: %1").arg(a.code(0)));
    return std::nullopt;
}

QString EmployeeOfMachine(Engine& db, const QString& machine)
{
    return db.scalar(QStringLiteral("SELECT ") + PunchOwner(QStringLiteral("?1")), {machine}).toString();
}

// Adds one punch to the log sheet unless it holds it already; true when added.
bool AddToLogSheet(Engine& db, const QString& machine, const QString& empnum, const QString& when,
                   const QString& direction, const QString& mode, const QString& source, const QString& user)
{
    const int there = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate = ?2 AND Direction = ?3"),
                                {empnum, when, direction}).toInt();
    if (there > 0) return false;
    // (the log sheet's Source holds 100 characters; a correction's whole remark, up to 255, is
    // kept by its row of the altered logs)
    db.execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedBy, EncodedDate) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
               {machine, empnum, when, direction, mode, source.left(TextLength(QStringLiteral("tbtLogSheet"), QStringLiteral("Source"))),
                user, StoredNow()});
    return true;
}

// The refusal of a previewed punch that is no longer staged.
QString StalePunchText(const QString& machine, const QString& stored, const QString& direction)
{
    return QStringLiteral("Nothing was uploaded: the %1 punch of machine number %2 at %3 is no longer among the imported "
                          "punches (another user deleted or corrected it after the preview was loaded). Refresh the "
                          "preview and upload again.")
        .arg(direction, machine, NaiveDateTime(stored).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
}

// A punch's minute as a number, yyyyMMddHHmm, from a date-time text of the stored form (its first
// sixteen characters); -1 for another text.
qint64 MinuteNumber(QByteArrayView stored)
{
    if (!HasStoredForm(stored)) return -1;
    qint64 n = 0;
    for (int k = 0; k < 16; ++k)
        if (stored[k] >= '0' && stored[k] <= '9') n = n * 10 + (stored[k] - '0');
    return n;
}

// The previewed punches an upload adds to the log sheet, each checked at the end of the upload's
// transaction to be still staged (machine number, minute and type), the staging table read once
// for the minutes they span: the preview may be older than another user's deletion or correction
// of a punch, which takes it out of the staging table (and voids the clock's punch, which no later
// import stages again). The first punch no longer staged, in the order uploaded, is refused, and
// with it the upload, rather than brought back. Texts compare as the columns do (letters without
// regard to case, trailing blanks ignored); a punch's key is three numbers, its machine number's
// text kept once.
class StagedPunchCheck final : public Server::AtCommit {
public:
    static constexpr const char* kName = "the upload's staged punches";

    // The employee of a machine number (PunchOwner; NULL for none), remembered while the
    // upload's calls follow one another: any other request between two of them may have changed
    // the employees' records, and the next call looks them up again.
    QVariant Owner(Server& s, const QString& machine)
    {
        if (m_ownersAt + 1 != s.requestNumber()) m_owners.clear();
        m_ownersAt = s.requestNumber();
        const auto known = m_owners.constFind(machine);
        if (known != m_owners.constEnd()) return *known;
        const QVariant owner = LookUpOwner(s.engine(), machine);
        m_owners.insert(machine, owner);
        return owner;
    }
    static QVariant LookUpOwner(Engine& db, const QString& machine)
    {
        const Engine::Param param = Engine::Param::Of(machine);
        return db.scalar(QStringLiteral("SELECT ") + PunchOwner(QStringLiteral("?1")), std::span<const Engine::Param>(&param, 1));
    }

    // A punch, its minute's first second in the stored form.
    void Add(const QString& machine, const QString& minuteStart, const QString& direction)
    {
        qint64 minute = MinuteNumber(Utf8(minuteStart));
        if (minute < 0) minute = MinuteNumber(Utf8(StoredText(NaiveDateTime(minuteStart))));
        const quint32 id = MachineId(Folded(Utf8(machine)), machine);
        m_punches.push_back({minute, id, TypeOf(Utf8(direction))});
    }

    void run(Server& s) override
    {
        if (m_punches.empty()) return;
        const auto [first, last] = std::minmax_element(m_punches.begin(), m_punches.end(),
                                                       [](const Key& a, const Key& b) { return a.minute < b.minute; });
        // the punches added, each once, in a table of their own: a staged punch found there is marked
        const size_t capacity = std::bit_ceil(m_punches.size() + m_punches.size() / 2 + 1);
        const int shift = 64 - std::countr_zero(capacity);   // (the hash's top bits pick the slot)
        std::vector<Key> table(capacity, Key{-1, 0, 0});   // a minute of -1: an empty slot
        const auto slotOf = [&](const Key& k) -> Key& {
            const quint64 h = (quint64(k.minute) * 0x9E3779B97F4A7C15ull) ^ (quint64(k.machine) * 0xC2B2AE3D27D4EB4Full) ^
                              (quint64(k.type) * 0x165667B19E3779F9ull);
            size_t i = shift == 64 ? 0 : size_t(h >> shift);
            while (table[i].minute >= 0 && (table[i].minute != k.minute || (table[i].machine & ~kStaged) != k.machine ||
                                            table[i].type != k.type))
                i = (i + 1) & (capacity - 1);
            return table[i];
        };
        for (const Key& p : m_punches) slotOf(p) = p;
        s.engine().forEachRow(QStringLiteral("SELECT h.MachineNum, h.Transdate || '', h.PunchType FROM tbtHandpunch h "
                                             "WHERE h.Transdate >= ?1 AND h.Transdate <= ?2"),
                              {MinuteText(first->minute, "00"), MinuteText(last->minute, "59")}, [&](const Engine::Row& r) {
                                  const auto machine = m_ids.find(Folded(r.utf8(0)));
                                  if (machine == m_ids.end()) return;
                                  qint64 minute = MinuteNumber(r.utf8(1));
                                  if (minute < 0)
                                      minute = MinuteNumber(
                                          StoredText(NaiveDateTime(QString::fromUtf8(r.utf8(1)))).toLatin1());
                                  Key& slot = slotOf({minute, machine->second, TypeOf(r.utf8(2))});
                                  if (slot.minute >= 0) slot.machine |= kStaged;
                              });
        for (const Key& p : m_punches)
            if (!(slotOf(p).machine & kStaged))
                throw ServerError(StalePunchText(m_machines[p.machine], MinuteText(p.minute, "00"), TypeText(p.type)));
    }

private:
    struct Key {
        qint64 minute;   // yyyyMMddHHmm
        quint32 machine;
        quint32 type;    // the bytes of its one character (TypeOf)
    };
    // (in the check's table, a punch found staged carries this mark on its machine number's number)
    static constexpr quint32 kStaged = 0x80000000u;
    // A punch type (one character, up to four bytes in UTF-8) as a number of its folded bytes.
    quint32 TypeOf(QByteArrayView bytes)
    {
        const std::string_view folded = Folded(bytes);
        if (folded.size() > 4) return std::numeric_limits<quint32>::max();   // (no type of one character)
        quint32 n = 0;
        for (const char c : folded) n = (n << 8) | uchar(c);
        return n;
    }
    static QString TypeText(quint32 type)
    {
        QByteArray bytes;
        for (; type != 0; type >>= 8) bytes.prepend(char(type & 0xff));
        return QString::fromUtf8(bytes);
    }
    // A text in UTF-8, in a buffer of the check's own (valid until the next call).
    QByteArrayView Utf8(QStringView text)
    {
        m_utf8.clear();
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                m_utf8 = text.toUtf8().toStdString();
                break;
            }
            m_utf8 += char(c.unicode());
        }
        return QByteArrayView(m_utf8.data(), qsizetype(m_utf8.size()));
    }
    // A text as the columns compare it: trailing blanks dropped, ASCII letters in capitals (in
    // a buffer of the check's own, valid until the next call).
    std::string_view Folded(QByteArrayView bytes)
    {
        qsizetype n = bytes.size();
        while (n > 0 && bytes[n - 1] == ' ') --n;
        m_folded.assign(bytes.data(), size_t(n));
        for (char& c : m_folded)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        return m_folded;
    }
    quint32 MachineId(std::string_view folded, const QString& machine)
    {
        auto it = m_ids.find(folded);
        if (it == m_ids.end()) {
            it = m_ids.emplace(std::string(folded), quint32(m_machines.size())).first;
            m_machines.push_back(machine);
        }
        return it->second;
    }
    static QString MinuteText(qint64 minute, const char* seconds)
    {
        const QString digits = QStringLiteral("%1").arg(minute, 12, 10, QLatin1Char('0'));
        return digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2) + QLatin1Char(' ') +
               digits.mid(8, 2) + QLatin1Char(':') + digits.mid(10, 2) + QLatin1Char(':') + QLatin1String(seconds);
    }
    struct ByBytes {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<std::string, quint32, ByBytes, std::equal_to<>> m_ids;   // folded machine number: its number
    std::vector<QString> m_machines;   // each machine number as it was first sent, by its number
    std::vector<Key> m_punches;        // in the order uploaded
    std::string m_folded, m_utf8;
    QHash<QString, QVariant> m_owners;   // Owner's, by the machine number as sent
    quint64 m_ownersAt = 0;              // the request that last read them
};

// The punches' days of an upload whose payroll period payroll has taken (while the site locks
// timekeeping after the upload) are refused, naming the days, whatever period the screen believes
// current. The upload sends every punch of a pull, one call each: inside the caller's transaction
// their days are gathered and asked once, over the span they cover, just before it commits.
class LockedDayCheck final : public Server::AtCommit {
public:
    static constexpr const char* kName = "the upload's locked days";

    // A punch of `empnum` as the procedure holds it (the date-time in the stored form).
    void Add(const QString& empnum, const QVariant& when, const QString& direction)
    {
        m_punches.push_back(PunchOf(empnum, when, direction));
    }

    // Each punch's day is the day it belongs to (PunchDay.h), judged with the log sheet's punches
    // as if the upload's were stored: an arrival before midnight for a shift that starts at
    // midnight is the shift's day's.
    void run(Server& s) override
    {
        RefuseLockedPunchDays(s.engine(), m_punches, QStringLiteral("Nothing was uploaded to the log sheet."));
    }

private:
    std::vector<PunchToJudge> m_punches;
};

// The check of its kind kept for the end of the caller's transaction, made at its first call;
// null outside such a transaction (the caller then checks at once).
template <class Check>
Check* KeptAtCommit(Server& s)
{
    static const QString name = QString::fromLatin1(Check::kName);
    auto* check = dynamic_cast<Check*>(s.atCommit(name));
    if (!check && s.inCallersTransaction()) {
        auto kept = std::make_unique<Check>();
        check = kept.get();
        s.addAtCommit(name, std::move(kept));
    }
    return check;
}

// One previewed punch into the log sheet: machine number, date-time, type. A punch of a machine
// number that no employee carries, or without a date, has no place there and is passed over; one
// the log sheet lacks and the staging table no longer holds is refused (ServerError), inside the
// caller's transaction when it commits (StagedPunchCheck), outside one at once. Inside the
// caller's transaction the log sheet's row checks are set aside for the calls of this procedure
// one after another: it checks the lengths of what it writes itself.
// With an empty machine number, a range and a company code ('' every company): the staged punches
// of that range not yet uploaded (of the company's employees) go in, the punches a preview of the
// range showed; staged punches of other days stay staged for their own import. Without values:
// every staged punch not yet uploaded goes in.
Result SaveToLogSheetNEW(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const bool ranged = a.count() == 4 && a.code(0).isEmpty();
    if (a.count() == 0 || ranged) {
        const DayRange range = ranged ? Days(a, 1) : DayRange{QStringLiteral("1753-01-01 00:00:00"), QStringLiteral("9999-12-31 23:59:59")};
        const ResultSet staged = db.query(
            QStringLiteral("SELECT h.HandpunchId, h.MachineNum, ") + PunchOwner(QStringLiteral("h.MachineNum")) +
                QStringLiteral(", h.Transdate, h.PunchType FROM tbtHandpunch h WHERE h.Uploaded = '0' AND (?1 = '0' OR "
                               "(h.Transdate >= ?2 AND h.Transdate < ?3))") +
                CompanyFilter("h.MachineNum", 4) + QStringLiteral(" ORDER BY h.MachineNum, h.Transdate"),
            {ranged ? QStringLiteral("1") : QStringLiteral("0"), range.from, range.until, ranged ? a.code(3) : QString()});
        WholeOrNothing(db, [&] {
            LockedDayCheck lockedDays;
            for (const QVariantList& r : staged.rows)
                if (!r[2].toString().isEmpty()) lockedDays.Add(r[2].toString(), r[3], r[4].toString().toUpper().left(1));
            lockedDays.run(s);
            for (const QVariantList& r : staged.rows) {
                if (r[2].toString().isEmpty()) continue;
                AddToLogSheet(db, r[1].toString(), r[2].toString(), StoredText(r[3].toDateTime()), r[4].toString(),
                              QStringLiteral("C"), QStringLiteral("Import"), QString());
                db.execute(QStringLiteral("UPDATE tbtHandpunch SET Uploaded = '1' WHERE HandpunchId = ?1"), {r[0]});
            }
            return 0;
        });
        return std::nullopt;
    }
    const QString machine = a.code(0);
    const QVariant when = DateArg(a, 1);
    QString direction = a.code(2).toUpper().left(1);
    if (direction.isEmpty()) direction = QStringLiteral("X");
    if (when.isNull()) return std::nullopt;
    // The preview shows a punch to the minute: one of that type in that minute (a correction
    // made from the preview, stored to the second) is the same punch.
    const QString stored = when.toString();
    const auto minute = MinuteOf(stored);
    // The employee of the machine number (PunchOwner: of a number several employees hold, another
    // holder never takes it because the first holds it already), then whether he holds such a
    // punch already; the punch is inserted by its values after: an insert that selects from its
    // own table would copy its one row through a temporary table on every call.
    auto* check = KeptAtCommit<StagedPunchCheck>(s);
    const QVariant owner = check ? check->Owner(s, machine) : StagedPunchCheck::LookUpOwner(db, machine);
    if (owner.isNull()) return std::nullopt;   // (an employee number is never NULL)
    const QString empnum = owner.toString();
    if (auto* lockedDays = KeptAtCommit<LockedDayCheck>(s)) {
        lockedDays->Add(empnum, when, direction);
    } else {
        LockedDayCheck alone;
        alone.Add(empnum, when, direction);
        alone.run(s);
    }
    const Engine::Param look[] = {Engine::Param::Of(empnum), Engine::Param::Of(minute.first), Engine::Param::Of(minute.second),
                                  Engine::Param::Of(direction)};
    if (!db.scalar(QStringLiteral("SELECT 1 FROM tbtLogSheet l WHERE l.Empnum = ?1 AND l.LogDate >= ?2 AND l.LogDate <= ?3 "
                                  "AND l.Direction = ?4 LIMIT 1"),
                   look)
             .isNull())
        return std::nullopt;
    const QString encoded = db.transactionNow();
    static const HeldColumn logMachine("tbtLogSheet", "MachineNum"), logEmpnum("tbtLogSheet", "Empnum");
    logMachine.Hold(machine);
    logEmpnum.Hold(empnum);
    if (check) {
        check->Add(machine, minute.first, direction);
        s.setRowChecksAside(QStringLiteral("tbtLogSheet"));
    } else {
        StagedPunchCheck alone;
        alone.Add(machine, minute.first, direction);
        alone.run(s);
    }
    const Engine::Param values[] = {Engine::Param::Of(machine), Engine::Param::Of(empnum), Engine::Param::Of(stored),
                                    Engine::Param::Of(direction), Engine::Param::Of(encoded)};
    db.execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedDate) "
                              "VALUES (?1, ?2, ?3, ?4, 'C', 'Import', ?5)"),
               values);
    return std::nullopt;
}

QVariant DateAndTime(const ProcArgs& a, int date, int time)
{
    const QString text = a.code(date) + QLatin1Char(' ') + a.code(time);
    const QVariant v = StoredDateTime(text);
    if (v.isNull())
        throw ServerError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    return v;
}

// The journal row of a manual change of a punch, and the change itself, applied to the log
// sheet and to the staged punches: number (machine or employee), date, time, code (1 in, 3 out,
// 2 other), user, old date, old time, old code, mode (0 added, 1 corrected, 2 deleted), remark,
// with-pass-slip flag.
Result AlteredLogSave(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString number = a.code(0);
    QString empnum = EmployeeOfMachine(db, number);
    QString machine = number;
    if (empnum.isEmpty()) {
        const ResultSet byEmp = db.query(QStringLiteral("SELECT Empnum, coalesce(MachineNum, '') FROM tbcMaster WHERE Empnum = ?1"), {number});
        if (byEmp.rows.empty()) throw ServerError(QStringLiteral("No employee carries the number %1.").arg(number));
        empnum = byEmp.rows[0][0].toString();
        machine = byEmp.rows[0][1].toString();
    }
    const QVariant when = DateAndTime(a, 1, 2), oldWhen = DateAndTime(a, 5, 6);
    const QString direction = DirectionOfCode(a.code(3)), oldDirection = DirectionOfCode(a.code(7));
    const QString mode = a.code(8), remark = TextOfAtMost(a, 9, 255, "remark").trimmed(), user = a.code(4);
    if (mode != QLatin1String("0") && mode != QLatin1String("1") && mode != QLatin1String("2"))
        throw ServerError(QStringLiteral("The mode of an altered log must be 0, 1 or 2."));
    const QString passSlip = a.code(10) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    // A correction to the punch's own time and type would only turn a clock's punch into a
    // manual one and journal a change that is none.
    if (mode == QLatin1String("1") && when == oldWhen && direction == oldDirection)
        throw ServerError(QStringLiteral("The correction leaves the punch as it was; nothing was saved."));
    // No punch of a day whose period payroll has taken (while the site locks timekeeping after
    // the upload) is added, corrected or deleted, whatever period the screen believes current:
    // the new punch's day, and the old one's unless the punch is added.
    std::vector<PunchToJudge> judged{PunchOf(empnum, when, direction)};
    if (mode != QLatin1String("0")) judged.push_back(PunchOf(empnum, oldWhen, oldDirection));
    RefuseLockedPunchDays(db, judged,
                          mode == QLatin1String("2") ? QStringLiteral("Nothing was deleted.") : QStringLiteral("Nothing was saved."));

    db.execute(QStringLiteral("INSERT INTO tbtAlteredLog (MachineNum, Empnum, LogDate, Direction, OldLogDate, OldDirection, Mode, "
                              "Remarks, WithPassSlip, AlteredBy, AlteredDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
               {machine, empnum, when, direction, oldWhen, oldDirection, mode, remark, passSlip, user, StoredNow()});

    // The outbase screen's own procedures change its logs; its records are the journal only.
    if (remark.compare(QLatin1String("OUTBASED DTR"), Qt::CaseInsensitive) == 0) return std::nullopt;

    // Plain names rather than a structured binding: the lambdas below capture them.
    const auto oldMinute = MinuteOf(NaiveDateTime(oldWhen.toString()));
    const auto oldFirst = oldMinute.first;
    const auto oldLast = oldMinute.second;
    const QString entryMode = QStringLiteral("M");
    // The punch of that type in that minute, the one at the very second first (the log sheet may
    // hold it to the minute only).
    auto removeOld = [&] {
        int gone = db.execute(QStringLiteral(
            "DELETE FROM tbtLogSheet WHERE LogId = (SELECT LogId FROM tbtLogSheet WHERE Empnum = ?1 AND Direction = ?2 "
            "AND LogDate >= ?3 AND LogDate <= ?4 ORDER BY CASE WHEN LogDate = ?5 THEN 0 ELSE 1 END, LogId LIMIT 1)"),
            {empnum, oldDirection, oldFirst, oldLast, oldWhen});
        if (!machine.isEmpty()) {
            const QString stagedPunch = QStringLiteral("(SELECT HandpunchId FROM tbtHandpunch "
                                                       "WHERE MachineNum = ?1 AND PunchType = ?2 AND Transdate >= ?3 AND Transdate <= ?4 "
                                                       "ORDER BY CASE WHEN Transdate = ?5 THEN 0 ELSE 1 END, HandpunchId LIMIT 1)");
            // A punch staged from a file has no row of the clocks' feed: its void is written
            // there, so that the file imported again does not stage it anew.
            db.execute(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction, Source, ImportedDate, Voided) "
                                      "SELECT MachineNum, Transdate, PunchType, ?6, ?7, '1' FROM tbtHandpunch WHERE HandpunchId = ") +
                           stagedPunch + QStringLiteral(" ON CONFLICT (MachineNum, TransDate, Direction) DO UPDATE SET Voided = '1'"),
                       {machine, oldDirection, oldFirst, oldLast, oldWhen, QStringLiteral("Altered log"), StoredNow()});
            gone += db.execute(QStringLiteral("DELETE FROM tbtHandpunch WHERE HandpunchId = ") + stagedPunch,
                               {machine, oldDirection, oldFirst, oldLast, oldWhen});
        }
        db.execute(QStringLiteral("UPDATE tbtClockTransaction SET Voided = '1' WHERE MachineNum = ?1 AND Direction = ?2 "
                                  "AND TransDate >= ?3 AND TransDate <= ?4"),
                   {machine, oldDirection, oldFirst, oldLast});
        return gone;
    };
    auto addNew = [&] {
        AddToLogSheet(db, machine, empnum, when.toString(), direction, entryMode, remark, user);
        if (!machine.isEmpty())
            db.execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) "
                                      "SELECT ?1, ?2, ?3, ?4, '1' WHERE NOT EXISTS (SELECT 1 FROM tbtHandpunch h "
                                      "WHERE h.Transdate = ?3 AND h.MachineNum = ?1 AND h.PunchType = ?4)"),
                       {machine, empnum, when, direction});
    };
    if (mode == QLatin1String("2")) {
        // a deletion that finds nothing is no deletion: its journal row goes back with it
        if (removeOld() == 0)
            throw ServerError(QStringLiteral("No %1 punch of %2 at %3 is on file; nothing was deleted.")
                                  .arg(oldDirection, empnum, NaiveDateTime(oldWhen.toString()).toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
    } else if (mode == QLatin1String("1")) {
        // a correction replaces the punch as it was shown: one another user corrected or deleted
        // meanwhile is not there, and the correction writes nothing (its journal row goes back too)
        if (removeOld() == 0)
            throw ServerError(QStringLiteral("The %1 punch of %2 at %3 is no longer on file: another user changed or deleted it. "
                                             "Nothing was saved.")
                                  .arg(oldDirection, empnum, NaiveDateTime(oldWhen.toString()).toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
        addNew();
    } else {
        addNew();
    }
    return std::nullopt;
}

// The machine number of a typed number (flag '1': a machine or employee number; "UNKNOWN" when no
// employee has it) or of a picked employee code (flag '0': no row when there is none).
Result GetMachineNumber(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString value = a.code(0);
    ResultSet rs = a.code(1) == QLatin1String("1")
        ? db.query(QStringLiteral("SELECT MachineNum AS MachineNum FROM tbcMaster WHERE MachineNum = ?1 OR Empnum = ?1 "
                                  "ORDER BY CASE WHEN MachineNum = ?1 THEN 0 ELSE 1 END LIMIT 1"),
                   {value})
        : db.query(QStringLiteral("SELECT coalesce(MachineNum, '') AS MachineNum FROM tbcMaster WHERE Empnum = ?1"), {value});
    if (rs.rows.empty() && a.code(1) == QLatin1String("1")) rs.rows.push_back({QStringLiteral("UNKNOWN")});
    return rs;
}

} // namespace

void RegisterPunchLogProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Initialized_Import_DTR"), InitializedImportDTR);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Import_DTR"), ImportDTR);
    // the file import keeps its own all-or-nothing (WholeOrNothing), without the call's savepoint
    server.registerProcedure(QStringLiteral("TIMEKEEPING_ImportDTR"), ImportPunchFile, Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("TIMEKEEPING_InitializedImportedData"), InitializedImportedData);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_InitHandPunch"), InitHandPunch);
    server.registerProcedure(QStringLiteral("TIMEKEEPING_GetImportedData"), GetImportedData);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize"), SaveToLogSheetInitialize);
    // one look-up and at most one insert a punch; the form without values keeps its own
    // all-or-nothing (WholeOrNothing)
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW"), SaveToLogSheetNEW,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_AlteredLog_Save"), AlteredLogSave);
    server.registerProcedure(QStringLiteral("sp_GetMachineNumber"), GetMachineNumber);
}

} // namespace tallora::server

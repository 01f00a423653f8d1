#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportError.h"

#include "core/UserReach.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace tallora::reports {

QString MinutesText(double minutes)
{
    if (!std::isfinite(minutes)) return QString();
    const double rounded = std::round(minutes);
    const double magnitude = std::fabs(rounded);
    if (magnitude > 9007199254740992.0) return QString::number(rounded, 'f', 0);
    const qint64 m = qint64(magnitude);
    return QStringLiteral("%1%2:%3")
        .arg(rounded < 0 ? QStringLiteral("-") : QString())
        .arg(m / 60)
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

namespace {

QStringList Parts(const QString& rest)
{
    QStringList parts = rest.split(QLatin1Char('|'));
    for (QString& p : parts) p = p.trimmed();
    return parts;
}

Qt::Alignment AlignmentOf(const QString& text, int line)
{
    const QString t = text.toLower();
    if (t.isEmpty() || t == QLatin1String("left")) return Qt::AlignLeft;
    if (t == QLatin1String("right")) return Qt::AlignRight;
    if (t == QLatin1String("center")) return Qt::AlignHCenter;
    throw ReportError(QStringLiteral("Line %1: unknown alignment \"%2\".").arg(line).arg(text));
}

// The thirty fields every catalogued report receives, in the order of the report screen.
const char* const kCatalogueFields[30] = {
    "CompanyName", "CompanyAddress", "Title", "PeriodText", "PayrollDate", "UserId", "Value6", "UserName", "LeaveKind",
    "UserId2", "Empnum", "Status", "Department", "ReportGroup", "DateFrom", "DateTo", "Section", "ScheduleCode", "Flag",
    "Value19", "Sig1", "Sig2", "Sig3", "Sig4", "Sig5", "Sig6", "Sig7", "Sig8", "Sig9", "Sig10"};

// The query's shorthands: @Reach(m) keeps the employees of the master alias m that the user who
// opened the report reaches (the values PreparedReport::SetReach binds); @EmployeeFilter(m) narrows
// them further by the catalogue's filters; @DateRange(x) keeps x within DateFrom..DateTo (a missing
// end lets all pass), @YearToDate(x) within January 1 of DateTo's year (DateFrom's without a
// DateTo)..DateTo: a range across January 1 counts the year it ends in.
// The leave reports count days by one rule, whatever a day's number of rows: a day's share of a
// leave is the leave rows' scheduled minutes over all the day's scheduled minutes (a whole day on
// a split shift is 1, a half day 0.5, a day without scheduled minutes 1). A processed day (one
// with any processed row) counts from its processed working rows; a day without one (an employee
// or a day not processed) from its schedule. @LeaveDays is the table of the range's leave days by
// that rule, one row for each employee, day and leave code (Empnum, Day as "yyyy-MM-dd 00:00:00",
// Code); @LeaveDaysOfTheYear the same over the range and the year to its end together (from the
// earlier of DateFrom and @YearToDate's January 1 to DateTo: a range across January 1 begins
// before the year it ends in);
// @LeaveShare(e, d, c) is the share of leave code c in employee e's day d.
// A stored date-time is "yyyy-MM-dd HH:mm:ss", as every save writes it: its day is its first ten
// characters, which a server compares (and hashes) as it stands, where a day worked out with
// date() for each row and each pair of rows cost a server most of these reports' time (the
// lower bound lets an index on the employee and the date start at the day).
const char* const kLeaveDays =
    "(SELECT x.Empnum AS Empnum, date(x.TransDate) || ' 00:00:00' AS Day, x.ShiftCode AS Code "
    "FROM tbtDataMonth x JOIN tbcShifts xk ON xk.Code = x.ShiftCode "
    "WHERE x.Kind = 'W' AND xk.PayType = '2' AND @Range(x.TransDate) "
    "UNION "
    "SELECT s.Empnum, date(s.sDate) || ' 00:00:00', s.Code "
    "FROM tbtMultiSched s JOIN tbcShifts sk ON sk.Code = s.Code "
    "WHERE sk.PayType = '2' AND @Range(s.sDate) "
    "AND NOT EXISTS (SELECT 1 FROM tbtDataMonth z WHERE z.Empnum = s.Empnum AND z.TransDate >= substr(s.sDate, 1, 10) "
    "AND substr(z.TransDate, 1, 10) = substr(s.sDate, 1, 10)))";
// (\1 employee, \2 day, \3 code; the aliases are the shorthand's own, so that the caller's do
// not shadow them)
#define TALLORA_SCHEDULED_MINUTES                                                                   \
    "CASE WHEN lss.TimeIn IS NULL OR lss.TimeOut IS NULL OR lss.TimeOut <= lss.TimeIn THEN 0 "      \
    "ELSE (julianday(lss.TimeOut) - julianday(lss.TimeIn)) * 1440 END"
const char* const kLeaveShare =
    "(CASE WHEN EXISTS (SELECT 1 FROM tbtDataMonth lsz WHERE lsz.Empnum = \\1 AND lsz.TransDate >= substr(\\2, 1, 10) "
    "AND substr(lsz.TransDate, 1, 10) = substr(\\2, 1, 10)) "
    "THEN (SELECT CASE WHEN SUM(lsx.SchedMin) > 0 "
    "THEN SUM(CASE WHEN lsx.ShiftCode = \\3 THEN lsx.SchedMin ELSE 0 END) * 1.0 / SUM(lsx.SchedMin) "
    "ELSE MAX(CASE WHEN lsx.ShiftCode = \\3 THEN 1.0 ELSE 0 END) END "
    "FROM tbtDataMonth lsx WHERE lsx.Empnum = \\1 AND lsx.Kind = 'W' AND lsx.TransDate >= substr(\\2, 1, 10) "
    "AND substr(lsx.TransDate, 1, 10) = substr(\\2, 1, 10)) "
    "ELSE (SELECT CASE WHEN SUM(" TALLORA_SCHEDULED_MINUTES ") > 0 "
    "THEN SUM(CASE WHEN lss.Code = \\3 THEN " TALLORA_SCHEDULED_MINUTES " ELSE 0 END) * 1.0 / SUM(" TALLORA_SCHEDULED_MINUTES ") "
    "ELSE MAX(CASE WHEN lss.Code = \\3 THEN 1.0 ELSE 0 END) END "
    "FROM tbtMultiSched lss WHERE lss.Empnum = \\1 AND lss.sDate >= substr(\\2, 1, 10) "
    "AND substr(lss.sDate, 1, 10) = substr(\\2, 1, 10)) END)";
#undef TALLORA_SCHEDULED_MINUTES

QString ExpandQuery(QString q)
{
    static const QRegularExpression reach(QStringLiteral("@Reach\\((\\w+)\\)"));
    static const QRegularExpression employee(QStringLiteral("@EmployeeFilter\\((\\w+)\\)"));
    static const QRegularExpression range(QStringLiteral("@DateRange\\(([^)]+)\\)"));
    static const QRegularExpression yearToDate(QStringLiteral("@YearToDate\\(([^)]+)\\)"));
    static const QRegularExpression rangeAndYear(QStringLiteral("@RangeAndYear\\(([^)]+)\\)"));
    static const QRegularExpression leaveDays(QStringLiteral("@LeaveDays\\b"));
    static const QRegularExpression leaveYear(QStringLiteral("@LeaveDaysOfTheYear\\b"));
    static const QRegularExpression leaveShare(
        QStringLiteral("@LeaveShare\\(\\s*([\\w.]+)\\s*,\\s*([\\w.]+)\\s*,\\s*([\\w.]+)\\s*\\)"));
    const QString days = QLatin1String(kLeaveDays);
    q.replace(leaveYear, QString(days).replace(QLatin1String("@Range("), QLatin1String("@RangeAndYear(")));
    q.replace(leaveDays, QString(days).replace(QLatin1String("@Range("), QLatin1String("@DateRange(")));
    q.replace(leaveShare, QLatin1String(kLeaveShare));
    q.replace(employee, QStringLiteral(
        "@Reach(\\1) AND (IFNULL(:Empnum,'') = '' OR \\1.Empnum = :Empnum) AND (IFNULL(:Status,'') = '' OR \\1.EmployeeStatusCode = :Status) "
        "AND (IFNULL(:Department,'') = '' OR \\1.DepartmentCode = :Department) "
        "AND (IFNULL(:ReportGroup,'') = '' OR \\1.ReportGroupCode = :ReportGroup) "
        "AND (IFNULL(:Section,'') = '' OR \\1.SectionCode = :Section)"));
    for (QRegularExpressionMatch m = reach.match(q); m.hasMatch(); m = reach.match(q))
        q.replace(m.capturedStart(), m.capturedLength(), UserReach::BoundEmployeeCondition(m.captured(1)));
    q.replace(range, QStringLiteral(
        "(IFNULL(:DateFrom,'') = '' OR \\1 >= :DateFrom) AND (IFNULL(:DateTo,'') = '' OR \\1 < datetime(:DateTo, '+1 day'))"));
    q.replace(rangeAndYear, QStringLiteral(
        "(IFNULL(:DateFrom,'') = '' OR \\1 >= :DateFrom "
        "OR \\1 >= strftime('%Y', CASE WHEN IFNULL(:DateTo,'') = '' THEN :DateFrom ELSE :DateTo END) || '-01-01') "
        "AND (IFNULL(:DateTo,'') = '' OR \\1 < datetime(:DateTo, '+1 day'))"));
    q.replace(yearToDate, QStringLiteral(
        "(IFNULL(:DateFrom,'') = '' OR \\1 >= strftime('%Y', CASE WHEN IFNULL(:DateTo,'') = '' THEN :DateFrom ELSE :DateTo END) || '-01-01') "
        "AND (IFNULL(:DateTo,'') = '' OR \\1 < datetime(:DateTo, '+1 day'))"));
    return q;
}

const QStringList kFormats = {QStringLiteral("text"), QStringLiteral("date"), QStringLiteral("day"),
                              QStringLiteral("time"), QStringLiteral("datetime"), QStringLiteral("hhmm"),
                              QStringLiteral("number"), QStringLiteral("decimal")};

} // namespace

bool ReportDefinition::HasTotals() const
{
    for (const ReportColumn& c : columns)
        if (!c.total.isEmpty()) return true;
    return false;
}

ReportDefinition ParseDefinition(const QString& text, const QString& fileName)
{
    ReportDefinition def;
    def.fileName = fileName;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inQuery = false;
    QStringList query;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (inQuery) {
            if (line.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
                inQuery = false;
                def.query = ExpandQuery(query.join(QLatin1Char('\n')).trimmed());
            } else {
                query << line;
            }
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        const int space = trimmed.indexOf(QLatin1Char(' '));
        const QString keyword = (space < 0 ? trimmed : trimmed.left(space)).toLower();
        const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
        const QStringList parts = Parts(rest);
        if (keyword == QLatin1String("parameters")) {
            if (rest.compare(QLatin1String("catalogue"), Qt::CaseInsensitive) != 0)
                throw ReportError(QStringLiteral("Line %1: unknown parameter set \"%2\".").arg(lineNo).arg(rest));
            for (int k = 0; k < 30; ++k)
                def.parameters.push_back({QLatin1String(kCatalogueFields[k]), k == 14 || k == 15});
        } else if (keyword == QLatin1String("parameter")) {
            if (rest.isEmpty()) throw ReportError(QStringLiteral("Line %1: a parameter needs a name.").arg(lineNo));
            def.parameters.push_back({parts.value(0), parts.value(1).compare(QLatin1String("date"), Qt::CaseInsensitive) == 0});
        } else if (keyword == QLatin1String("table")) {
            def.tables << rest;
        } else if (keyword == QLatin1String("query")) {
            inQuery = true;
            query.clear();
        } else if (keyword == QLatin1String("orientation")) {
            def.landscape = rest.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
        } else if (keyword == QLatin1String("title")) {
            def.title = rest;
        } else if (keyword == QLatin1String("subtitle")) {
            def.subtitle = rest;
        } else if (keyword == QLatin1String("group")) {
            if (parts.value(0).isEmpty()) throw ReportError(QStringLiteral("Line %1: a group needs a column.").arg(lineNo));
            def.groups.push_back({parts.value(0), parts.value(1, QStringLiteral("{%1}").arg(parts.value(0))),
                                  parts.value(2).compare(QLatin1String("newpage"), Qt::CaseInsensitive) == 0});
        } else if (keyword == QLatin1String("column")) {
            ReportColumn c;
            c.caption = parts.value(0);
            c.field = parts.value(1);
            if (c.field.isEmpty()) throw ReportError(QStringLiteral("Line %1: a column needs a query column.").arg(lineNo));
            bool ok = true;
            if (!parts.value(2).isEmpty()) c.width = parts.value(2).toDouble(&ok);
            if (!ok || c.width <= 0) throw ReportError(QStringLiteral("Line %1: bad column width.").arg(lineNo));
            c.align = AlignmentOf(parts.value(3), lineNo);
            if (!parts.value(4).isEmpty()) c.format = parts.value(4).toLower();
            if (!kFormats.contains(c.format))
                throw ReportError(QStringLiteral("Line %1: unknown format \"%2\".").arg(lineNo).arg(c.format));
            const QString total = parts.value(5).toLower();
            if (!total.isEmpty() && total != QLatin1String("none") && total != QLatin1String("sum") && total != QLatin1String("count"))
                throw ReportError(QStringLiteral("Line %1: unknown total \"%2\".").arg(lineNo).arg(total));
            c.total = total == QLatin1String("none") ? QString() : total;
            def.columns.push_back(c);
        } else if (keyword == QLatin1String("groupfooter")) {
            def.groupFooter << rest;
        } else if (keyword == QLatin1String("sign")) {
            def.signs.push_back({parts.value(0), parts.value(1)});
        } else if (keyword == QLatin1String("grandtotal")) {
            def.grandTotal = rest;
        } else if (keyword == QLatin1String("note")) {
            def.notes << rest;
        } else {
            throw ReportError(QStringLiteral("Line %1: unknown entry \"%2\".").arg(lineNo).arg(keyword));
        }
    }
    if (inQuery) throw ReportError(QStringLiteral("The query has no \"end\" line."));
    if (def.query.isEmpty()) throw ReportError(QStringLiteral("The report has no query."));
    if (def.columns.empty()) throw ReportError(QStringLiteral("The report has no column."));
    return def;
}

QString FindReportFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile()) return info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    if (!dir.exists()) return {};
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(name);
    return {};
}

ReportDefinition LoadDefinition(const QString& path)
{
    const QString real = FindReportFile(path);
    if (real.isEmpty()) throw ReportError(QStringLiteral("The report file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file %1 cannot be read: %2").arg(real, file.errorString()));
    try {
        return ParseDefinition(QString::fromUtf8(file.readAll()), QFileInfo(real).fileName());
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("%1: %2").arg(QFileInfo(real).fileName(), e.Description()));
    }
}

} // namespace tallora::reports

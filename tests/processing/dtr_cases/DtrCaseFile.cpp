#include "tests/processing/dtr_cases/DtrCaseFile.h"

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace tallora::dtrcases {
namespace {

// A JSON cell as text: strings unchanged, integers without a fraction, null as "".
bool CellText(const QJsonValue& v, QString& out)
{
    switch (v.type()) {
    case QJsonValue::String:
        out = v.toString();
        return true;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        out = d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d);
        return true;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.clear();
        return true;
    case QJsonValue::Bool:
        out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

// An array of arrays of cells; each inner array is padded with "" to `width` cells.
bool ReadTable(const QJsonValue& v, int width, const QString& what, QList<QStringList>& out,
               QString& error)
{
    out.clear();
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isArray()) {
        error = what + QStringLiteral(" is not an array");
        return false;
    }
    const QJsonArray rows = v.toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isArray()) {
            error = QStringLiteral("%1 row %2 is not an array").arg(what).arg(i + 1);
            return false;
        }
        const QJsonArray cells = rows[i].toArray();
        if (width > 0 && cells.size() > width) {
            error = QStringLiteral("%1 row %2 has %3 cells, at most %4 expected")
                        .arg(what)
                        .arg(i + 1)
                        .arg(cells.size())
                        .arg(width);
            return false;
        }
        QStringList row;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            QString text;
            if (!CellText(cells[k], text)) {
                error = QStringLiteral("%1 row %2 cell %3 is not a text").arg(what).arg(i + 1).arg(k + 1);
                return false;
            }
            row << text;
        }
        while (row.size() < width)
            row << QString();
        out << row;
    }
    return true;
}

QString Quote(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Cells match when their texts are equal, or, for date-time cells, when both read as the same
// date-time ("01/06/2027" and "01/06/2027 00:00").
bool CellsMatch(const QString& expected, const QString& actual, bool dateTime)
{
    if (expected == actual)
        return true;
    if (!dateTime)
        return false;
    const DtrDateTime e = DtrDateTime::Parse(expected);
    const DtrDateTime a = DtrDateTime::Parse(actual);
    return e.isValid() && a.isValid() && e == a;
}

QString CompareRows(const QString& what, const QList<QStringList>& expected,
                    const QList<DtrResultRow>& actual)
{
    const auto& headers = DtrColumnHeaders();
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype r = 0; r < n; ++r) {
        for (int c = 0; c < kDtrColumnCount; ++c) {
            const QString& e = expected[r][c];
            const QString& a = actual[r][size_t(c)];
            if (!CellsMatch(e, a, c == kDtrTimeIn || c == kDtrTimeOut))
                return QStringLiteral("%1 row %2 column %3 (%4): expected %5, got %6")
                    .arg(what)
                    .arg(r + 1)
                    .arg(c)
                    .arg(QLatin1String(headers[size_t(c)]), Quote(e), Quote(a));
        }
    }
    if (expected.size() != actual.size()) {
        QString extra;
        if (actual.size() > expected.size()) {
            QStringList cells;
            for (const QString& cell : actual[n])
                cells << Quote(cell);
            extra = QStringLiteral("; first extra row: [%1]").arg(cells.join(QStringLiteral(", ")));
        }
        return QStringLiteral("%1: expected %2 rows, got %3%4")
            .arg(what)
            .arg(expected.size())
            .arg(actual.size())
            .arg(extra);
    }
    return {};
}

}  // namespace

bool ReadCase(const QString& path, DtrCase& out, QString& error)
{
    out = DtrCase();
    out.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open the file");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    out.name = o.value(QStringLiteral("name")).toString();

    const QString variant = o.value(QStringLiteral("variant")).toString(QStringLiteral("regular"));
    if (variant == u"regular") {
        out.settings.variant = DtrVariant::Regular;
    } else if (variant == u"special") {
        out.settings.variant = DtrVariant::Special;
    } else {
        error = QStringLiteral("unknown variant %1").arg(Quote(variant));
        return false;
    }

    const QJsonValue settingsValue = o.value(QStringLiteral("settings"));
    if (!settingsValue.isUndefined() && !settingsValue.isObject()) {
        error = QStringLiteral("settings is not an object");
        return false;
    }
    const QJsonObject settings = settingsValue.toObject();
    QString text;
    if (settings.contains(QStringLiteral("GracePeriod"))) {
        if (!CellText(settings.value(QStringLiteral("GracePeriod")), text)) {
            error = QStringLiteral("GracePeriod is not a number");
            return false;
        }
        bool ok = true;
        out.settings.gracePeriod = text.isEmpty() ? 0 : text.trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("GracePeriod %1 is not a number").arg(Quote(text));
            return false;
        }
    }
    if (settings.contains(QStringLiteral("NightPremiumStart"))) {
        if (!CellText(settings.value(QStringLiteral("NightPremiumStart")), text)) {
            error = QStringLiteral("NightPremiumStart is not a text");
            return false;
        }
        out.settings.nightPremiumStart = text;
    }
    if (settings.contains(QStringLiteral("ComputeNightPremiumOnOT"))) {
        if (!CellText(settings.value(QStringLiteral("ComputeNightPremiumOnOT")), text)) {
            error = QStringLiteral("ComputeNightPremiumOnOT is not a text");
            return false;
        }
        out.settings.computeNightPremiumOnOT = text;
    }

    QList<QStringList> table;
    if (!ReadTable(o.value(QStringLiteral("holidays")), 3, QStringLiteral("holidays"), table, error))
        return false;
    for (const QStringList& r : table)
        out.holidays.push_back({r[0], r[1], r[2]});
    if (!ReadTable(o.value(QStringLiteral("schedules")), 6, QStringLiteral("schedules"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.schedules.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
    if (!ReadTable(o.value(QStringLiteral("overtime")), 5, QStringLiteral("overtime"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.overtime.push_back({r[0], r[1], r[2], r[3], r[4]});
    if (!ReadTable(o.value(QStringLiteral("logs")), 2, QStringLiteral("logs"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.logs.push_back({r[0], r[1]});

    const QJsonValue expectValue = o.value(QStringLiteral("expect"));
    if (!expectValue.isObject()) {
        error = QStringLiteral("expect is missing or not an object");
        return false;
    }
    const QJsonObject expect = expectValue.toObject();
    if (expect.contains(QStringLiteral("pairs"))) {
        if (!ReadTable(expect.value(QStringLiteral("pairs")), 2, QStringLiteral("expect.pairs"), table, error))
            return false;
        QList<DtrPunchPair> pairs;
        for (const QStringList& r : table)
            pairs.push_back({r[0], r[1]});
        out.expectPairs = pairs;
    }
    if (expect.contains(QStringLiteral("work"))) {
        if (!ReadTable(expect.value(QStringLiteral("work")), kDtrColumnCount, QStringLiteral("expect.work"),
                       table, error))
            return false;
        out.expectWork = table;
    }
    if (expect.contains(QStringLiteral("overtime"))) {
        if (!ReadTable(expect.value(QStringLiteral("overtime")), kDtrColumnCount,
                       QStringLiteral("expect.overtime"), table, error))
            return false;
        out.expectOvertime = table;
    }
    return true;
}

QString RunCase(const DtrCase& c)
{
    DtrContext context(c.settings, c.holidays);
    DtrEngine engine(context);
    const DtrResult result = engine.Process(c.input);

    if (c.expectPairs) {
        const QList<DtrPunchPair>& e = *c.expectPairs;
        const QList<DtrPunchPair>& a = result.pairs;
        const qsizetype n = std::min(e.size(), a.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (!CellsMatch(e[i].in, a[i].in, true))
                return QStringLiteral("pairs row %1 IN: expected %2, got %3").arg(i + 1).arg(Quote(e[i].in), Quote(a[i].in));
            if (!CellsMatch(e[i].out, a[i].out, true))
                return QStringLiteral("pairs row %1 OUT: expected %2, got %3")
                    .arg(i + 1)
                    .arg(Quote(e[i].out), Quote(a[i].out));
        }
        if (e.size() != a.size())
            return QStringLiteral("pairs: expected %1 rows, got %2").arg(e.size()).arg(a.size());
    }
    if (c.expectWork) {
        const QString diff = CompareRows(QStringLiteral("work"), *c.expectWork, result.workRows);
        if (!diff.isEmpty())
            return diff;
    }
    if (c.expectOvertime) {
        const QString diff = CompareRows(QStringLiteral("overtime"), *c.expectOvertime, result.overtimeRows);
        if (!diff.isEmpty())
            return diff;
    }
    return {};
}

}  // namespace tallora::dtrcases

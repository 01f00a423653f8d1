/*
 * Lets tests inspect an xlsx the program wrote, with no spreadsheet library. Unzipped pipes one
 * archive member out of the unzip tool, and SheetCells reads three members: the shared texts, then
 * the styles, then the first sheet. The first two are read before the sheet because a sheet cell
 * gives its text and its format only as indexes into them.
 */
#pragma once
// A workbook's first sheet as the file holds it, read back with unzip: each cell's value (shared
// texts resolved), kind ("s" shared text, "n" number) and number format.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace tallora::test {

inline QByteArray Unzipped(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("unzip")), {QStringLiteral("-p"), zip, member});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

inline bool CanReadWorkbooks() { return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(); }

// A worksheet's cells as the workbook holds them: reference -> value, kind ("s" shared text,
// "n" number) and the cell's number format.
struct Cell {
    QString value, kind, format;
};
inline std::map<QString, Cell> SheetCells(const QString& xlsx)
{
    QStringList strings;
    QXmlStreamReader ss(Unzipped(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    // Each <t> element is appended in document order, so a shared-text index is its position in
    // this list.
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t")) strings << ss.readElementText();
    std::map<int, QString> formats = {{0, QStringLiteral("General")}};
    std::vector<int> xfFormat;
    QXmlStreamReader st(Unzipped(xlsx, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!st.atEnd()) {
        const auto t = st.readNext();
        if (t == QXmlStreamReader::StartElement && st.name() == QLatin1String("numFmt"))
            formats[st.attributes().value(QLatin1String("numFmtId")).toInt()] = st.attributes().value(QLatin1String("formatCode")).toString();
        // This is true from the cellXfs start tag to its end tag, so the xf entries of
        // cellStyleXfs are not counted. A position in xfFormat is the style index that a cell's s
        // attribute uses.
        if (st.name() == QLatin1String("cellXfs")) inCellXfs = t == QXmlStreamReader::StartElement;
        if (t == QXmlStreamReader::StartElement && inCellXfs && st.name() == QLatin1String("xf"))
            xfFormat.push_back(st.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    std::map<QString, Cell> cells;
    QXmlStreamReader sh(Unzipped(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement) continue;
        if (sh.name() == QLatin1String("c")) {
            ref = sh.attributes().value(QLatin1String("r")).toString();
            Cell& c = cells[ref];
            c.kind = sh.attributes().hasAttribute(QLatin1String("t")) ? sh.attributes().value(QLatin1String("t")).toString()
                                                                        : QStringLiteral("n");
            // A cell without s reads as style 0, and a style index past the list falls back to
            // format id 0. An id with no numFmt entry, such as a built-in one, comes back as its
            // number, e.g. "14".
            const int xf = sh.attributes().value(QLatin1String("s")).toInt();
            const int id = xf < int(xfFormat.size()) ? xfFormat[size_t(xf)] : 0;
            c.format = formats.count(id) ? formats[id] : QString::number(id);
        } else if (sh.name() == QLatin1String("v")) {
            Cell& c = cells[ref];
            c.value = sh.readElementText();
            if (c.kind == QLatin1String("s")) c.value = strings.value(c.value.toInt());
        }
    }
    return cells;
}

} // namespace tallora::test

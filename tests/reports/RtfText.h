#pragma once
// Reads a rich-text file back as a word processor sees its text: its pages (split at \page and
// before a paragraph marked \pagebb), each a run of blocks, a paragraph outside a table or a
// table row with its cells' texts. Reads the escapes (\\ \{ \}, \'hh, \uN with its replacement
// character), \line and \tab, and skips the groups that hold no body text (font and colour
// tables, information, header and footer, and every "\*" destination); a paragraph inside a cell
// is a new line of the cell's text.
#include "reports/engine/PreparedReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <vector>

namespace tallora::test {

struct RtfBlock {
    bool row = false;
    QString text;        // a paragraph
    QStringList cells;   // a table row
};
using RtfPage = std::vector<RtfBlock>;

struct RtfDocument {
    std::vector<RtfPage> pages;
    bool balanced = false;   // the braces close as they open, and the file starts with {\rtf1
    QString error;
};

inline RtfDocument ReadRtf(const QByteArray& rtf)
{
    RtfDocument doc;
    doc.pages.emplace_back();
    if (!rtf.startsWith("{\\rtf1")) {
        doc.error = QStringLiteral("no {\\rtf1 at the start");
        return doc;
    }
    struct State {
        bool skip = false;
        int uc = 1;
    };
    std::vector<State> stack{State{}};
    QString text;
    QStringList cells;
    bool inTable = false;   // \intbl since the last \pard
    int pendingSkip = 0;    // replacement characters after a \uN still to skip
    bool groupStart = false;
    auto putChar = [&](QChar c) {
        if (stack.back().skip) return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        text += c;
    };
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            groupStart = true;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == '}') {
            stack.pop_back();
            if (stack.size() == 1) {   // the document's own group closed
                doc.balanced = i == n - 1 || rtf.mid(i + 1).trimmed().isEmpty();
                break;
            }
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            putChar(QChar::fromLatin1(c));
            continue;
        }
        if (i + 1 >= n) break;
        const char d = rtf[i + 1];
        if (d == '\\' || d == '{' || d == '}') {
            putChar(QChar::fromLatin1(d));
            ++i;
            continue;
        }
        if (d == '\'') {
            putChar(QChar::fromLatin1(char(rtf.mid(i + 2, 2).toInt(nullptr, 16))));
            i += 3;
            continue;
        }
        if (d == '*') {
            stack.back().skip = true;
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            if (d == '~') putChar(QChar(0xa0));
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
        while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        const bool hasNumber = k > j;
        const int number = hasNumber ? rtf.mid(j, k - j).toInt() : 0;
        if (k < n && rtf[k] == ' ') ++k;   // the delimiting blank belongs to the word
        i = k - 1;
        if (atGroupStart && (word == "fonttbl" || word == "colortbl" || word == "info" || word == "stylesheet" ||
                             word == "header" || word == "footer" || word == "pict")) {
            stack.back().skip = true;
            continue;
        }
        if (stack.back().skip) continue;
        if (word == "uc" && hasNumber) stack.back().uc = number;
        else if (word == "u" && hasNumber) {
            pendingSkip = 0;
            putChar(QChar(char16_t(number < 0 ? number + 65536 : number)));
            pendingSkip = stack.back().uc;
        } else if (word == "pard") inTable = false;
        else if (word == "intbl") inTable = true;
        else if (word == "line") putChar(QLatin1Char('\n'));
        else if (word == "tab") putChar(QLatin1Char('\t'));
        else if (word == "par") {
            if (inTable) text += QLatin1Char('\n');
            else {
                doc.pages.back().push_back({false, text, {}});
                text.clear();
            }
        } else if (word == "cell") {
            cells << text;
            text.clear();
        } else if (word == "row") {
            doc.pages.back().push_back({true, QString(), cells});
            cells.clear();
            text.clear();
        } else if (word == "page" || word == "pagebb") doc.pages.emplace_back();
    }
    if (!doc.balanced && doc.error.isEmpty()) doc.error = QStringLiteral("the braces do not close");
    return doc;
}

// What a page of the report reads as in rich text: its headings (the company's name and address,
// the title, the subtitle), the column heads, then its lines: a group header as a row of its
// text, a detail line as a row of its cells, a totals line as a row of its cells with its caption
// in the first column that carries no total, a text line as a paragraph and the signatures as a
// row of caption and name. Empty paragraphs are left out on both sides.
inline RtfPage ExpectedRtfPage(const reports::PreparedReport& report, int index)
{
    using reports::ReportLine;
    const auto& def = report.Definition();
    const int columns = int(def.columns.size());
    RtfPage page;
    auto para = [&](const QString& t) {
        if (!t.isEmpty()) page.push_back({false, t, {}});
    };
    para(report.Heading(1));
    para(report.Heading(2));
    para(report.Fill(def.title));
    if (!def.subtitle.isEmpty()) para(report.Fill(def.subtitle));
    QStringList heads;
    for (const auto& c : def.columns) heads << c.caption;
    page.push_back({true, QString(), heads});
    for (const ReportLine& l : report.Pages()[size_t(index)].lines) {
        QStringList cells = l.cells;
        while (cells.size() < columns) cells << QString();
        switch (l.kind) {
        case ReportLine::GroupHeader: page.push_back({true, QString(), {l.text}}); break;
        case ReportLine::Detail: page.push_back({true, QString(), cells}); break;
        case ReportLine::Totals:
        case ReportLine::GrandTotal:
            for (int c = 0; c < columns; ++c)
                if (def.columns[size_t(c)].total.isEmpty()) {
                    if (cells[c].isEmpty()) cells[c] = l.text;
                    break;
                }
            page.push_back({true, QString(), cells});
            break;
        case ReportLine::Text: para(l.text); break;
        case ReportLine::Signatures: {
            QStringList signs;
            for (const auto& [caption, name] : l.signs) signs << caption + QLatin1Char('\n') + name;
            page.push_back({true, QString(), signs});
            break;
        }
        }
    }
    return page;
}

// The first difference between a page read back and the one expected, as a readable text; empty
// when they agree (empty paragraphs of the file not counted).
inline QString RtfPageDifference(const RtfPage& read, const RtfPage& expected)
{
    RtfPage got;
    for (const RtfBlock& b : read)
        if (b.row || !b.text.isEmpty()) got.push_back(b);
    auto show = [](const RtfBlock& b) {
        return b.row ? QStringLiteral("row [") + b.cells.join(QStringLiteral("|")) + QLatin1Char(']')
                     : QStringLiteral("paragraph \"") + b.text + QLatin1Char('"');
    };
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        if (i >= got.size()) return QStringLiteral("block %1 missing: %2").arg(i).arg(show(expected[i]));
        if (i >= expected.size()) return QStringLiteral("block %1 not expected: %2").arg(i).arg(show(got[i]));
        if (got[i].row != expected[i].row || got[i].text != expected[i].text || got[i].cells != expected[i].cells)
            return QStringLiteral("block %1: %2, expected %3").arg(i).arg(show(got[i]), show(expected[i]));
    }
    return QString();
}

} // namespace tallora::test

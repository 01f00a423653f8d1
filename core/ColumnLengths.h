#pragma once
// How many characters the stored columns of typed free text hold, for the boxes that take them:
// a box takes no more than its column holds (the server refuses longer text too).
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace tallora {

inline constexpr int kRemarksLength = 255;        // every Remarks column
inline constexpr int kComputerNameLength = 50;    // a DTR computer's name and its save-as name
inline constexpr int kPassSlipTextLength = 255;   // a pass slip's destination and its purpose

// A multi-line box that keeps no more than `most` characters: what is typed or pasted beyond
// them is dropped as it comes.
inline void LimitLength(QPlainTextEdit* box, int most)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, most] {
        const QString text = box->toPlainText();
        if (text.size() <= most) return;
        QTextCursor cursor = box->textCursor();
        const int at = std::min(cursor.position(), most);
        box->setPlainText(text.left(most));
        cursor = box->textCursor();
        cursor.setPosition(at);
        box->setTextCursor(cursor);
    });
}

} // namespace tallora

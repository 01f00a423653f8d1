/*
 * Helpers for search and code boxes: keys are upper-cased as they are typed, and a grid column is
 * searched for the first cell beginning with the typed text.
 */
#include "platform/ui/SearchBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"

#include <QLineEdit>

namespace tallora {

void UpperCaseKey(int& keyAscii)
{
    if (keyAscii == '\'')
        keyAscii = '`';
    else if (keyAscii > 0)
        keyAscii = QChar(keyAscii).toUpper().unicode();
}

void UpperCaseTyping(QLineEdit* box)
{
    QObject::connect(KeyEvents::Watch(box), &KeyEvents::KeyPress, box, [](int& k) { UpperCaseKey(k); });
}

int FindRowStartingWith(const FlexGrid& grid, int col, const QString& prefix, int fromRow)
{
    // An empty prefix matches any cell, so it returns fromRow whenever that row exists.
    for (int r = fromRow; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col).startsWith(prefix, Qt::CaseInsensitive))
            return r;
    return -1;
}

} // namespace tallora

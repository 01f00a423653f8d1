#pragma once
// The search and code boxes of the screens.
//
//   connect(KeyEvents::Watch(txtSearch), &KeyEvents::KeyPress, this, [this](int& k) {
//       UpperCaseKey(k);
//       const int row = FindRowStartingWith(*mshEmpList, 2, txtSearch->text());
//       ...
//   });
#include <QString>

class QLineEdit;

namespace tallora {

class FlexGrid;

// A key typed into a search or code box: an apostrophe becomes a back-quote and a letter is
// upper-cased.
void UpperCaseKey(int& keyAscii);
// Every key typed into `box` goes through UpperCaseKey.
void UpperCaseTyping(QLineEdit* box);
// The first row, from `fromRow` on, whose text in column `col` begins with `prefix` (without regard
// to letter case); -1 when there is none.
int FindRowStartingWith(const FlexGrid& grid, int col, const QString& prefix, int fromRow = 1);

} // namespace tallora

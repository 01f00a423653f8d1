#pragma once
// A line of text over a list that holds no row, telling the user why it is empty. It lies over
// the list's viewport below the heading row, follows the list's size and takes no clicks.
//
//   SetListHint(mshlist, QStringLiteral("No employee ..."));   // shown
//   SetListHint(mshlist, QString());                           // taken away
#include <QString>

class QAbstractScrollArea;

namespace tallora {

void SetListHint(QAbstractScrollArea* list, const QString& text);
// The hint shown over the list; empty when there is none.
QString ListHint(const QAbstractScrollArea* list);

} // namespace tallora

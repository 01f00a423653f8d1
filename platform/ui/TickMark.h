#pragma once
// The tick pictures of checklists: a small box, with a tick when the row is ticked.
#include <QPixmap>

namespace tallora {

QPixmap TickPicture(bool ticked);

} // namespace tallora

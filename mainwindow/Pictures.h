#pragma once
// The main window's artwork, drawn in code: the pictures of the menu entries and toolbar
// buttons (by command key) and the background of the client area.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

namespace tallora {

// The keys that have a picture.
QStringList PictureKeys();
bool HasPicture(const QString& key);
// The picture of a key at a size (transparent background); a null pixmap for other keys.
QPixmap DrawPicture(const QString& key, const QSize& size);
// The same as an icon (with a sharper copy for high-density screens).
QIcon PictureIcon(const QString& key, const QSize& size = QSize(32, 32));

// Fills the client area of the main window.
void PaintBackground(QPainter& painter, const QRect& area);

} // namespace tallora

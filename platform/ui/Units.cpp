/*
 * Converts the program's colour numbers to and from QColor. Plain numbers are split into bytes,
 * and numbers with the top bit set are looked up in the application palette.
 */
#include "platform/ui/Units.h"
#include <QGuiApplication>
#include <QPalette>

namespace tallora {

namespace {

// The low byte of a system colour number picks a palette role; any index not listed falls back to
// the window colour.
QColor SystemColour(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0x05: return pal.color(QPalette::Base);                    // window background
    case 0x08: return pal.color(QPalette::Text);                    // window text
    case 0x0C: return pal.color(QPalette::Dark);                    // application workspace
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x0F: return pal.color(QPalette::Button);                  // button face
    case 0x10: return pal.color(QPalette::Mid);                     // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x13: return pal.color(QPalette::Window);                  // inactive caption text
    case 0x14: return pal.color(QPalette::Light);                   // 3-D highlight
    case 0x16: return pal.color(QPalette::Midlight);                // 3-D light
    case 0x15: return pal.color(QPalette::Shadow);                  // 3-D dark shadow
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
    }
}

} // namespace

QColor ToQColor(VbColor value)
{
    quint32 v = static_cast<quint32>(value);   // negative 32-bit forms wrap to the same bits
    // Only the low byte names the system colour, so the bits between it and the top bit are
    // ignored.
    if (v & 0x80000000u)
        return SystemColour(static_cast<int>(v & 0xFFu));
    // For example, 0xE0E0E0 gives (224, 224, 224), and 0x0000FF gives pure red, because red sits
    // in the lowest byte.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

VbColor FromQColor(const QColor& color)
{
    // Alpha is dropped, and the result stays below 0x1000000. For example, QColor(0, 0, 255) gives
    // 0xFF0000.
    return static_cast<VbColor>(color.red()) | (static_cast<VbColor>(color.green()) << 8)
        | (static_cast<VbColor>(color.blue()) << 16);
}

} // namespace tallora

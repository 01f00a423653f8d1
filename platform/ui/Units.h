#pragma once
// Screen units and colours in the program's own terms. Widget-free: only QtCore and QtGui.
#include <QColor>
#include <QtGlobal>

namespace tallora {

// Sizes and positions of windows, controls and grid columns are written in twips,
// 1440 to the inch; on this desktop one pixel is 15 twips.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips)
{
    // Round half away from zero, so 7 twips is 0 pixels and 8 twips is 1 pixel.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Colours are numbers in blue-green-red order: red + 256 * green + 65536 * blue, so 255 is red
// and 14737632 (&HE0E0E0) light grey. A value with the top bit set (&H80000000 + n) names a
// system colour n, taken from the application palette when drawn.
using VbColor = qint64;

inline constexpr VbColor vbBlack = 0x000000;
inline constexpr VbColor vbWhite = 0xFFFFFF;
inline constexpr VbColor vbRed = 0x0000FF;
inline constexpr VbColor vbGreen = 0x00FF00;
inline constexpr VbColor vbBlue = 0xFF0000;
inline constexpr VbColor vbYellow = 0x00FFFF;
inline constexpr VbColor vbLightGrey = 0xE0E0E0;        // 14737632, the shading of alternate rows

// System colours.
inline constexpr VbColor vbWindowBackground = 0x80000005;
inline constexpr VbColor vbWindowText = 0x80000008;
inline constexpr VbColor vbHighlight = 0x8000000D;
inline constexpr VbColor vbHighlightText = 0x8000000E;
inline constexpr VbColor vbButtonFace = 0x8000000F;
inline constexpr VbColor vbButtonShadow = 0x80000010;
inline constexpr VbColor vbGrayText = 0x80000011;
inline constexpr VbColor vbButtonText = 0x80000012;
inline constexpr VbColor vbInactiveCaptionText = 0x80000013;
inline constexpr VbColor vb3DHighlight = 0x80000014;
inline constexpr VbColor vbApplicationWorkspace = 0x8000000C;

// The colour a number stands for (system colours resolved through the palette).
QColor ToQColor(VbColor value);
// The number of a colour (always an RGB number, never a system colour).
VbColor FromQColor(const QColor& color);

} // namespace tallora

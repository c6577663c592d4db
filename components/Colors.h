// Colours are stored and specified as the host's 32-bit colour values, whose
// low three bytes are blue-green-red read from the top (0x00BBGGRR, red in
// the lowest byte). This header is the one place where such a value becomes
// a QColor and back; everything that draws or streams a colour goes through it.
#pragma once

#include <QColor>
#include <cstdint>

namespace orb {

using TColor = std::int32_t;

// The host's named colours, as stored values.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// Not colours but markers: "no colour" and "the control's own default".
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The channels of a stored value, and a stored value from channels (each
// taken modulo 256, as the host's byte arithmetic did).
inline constexpr int ColorRed(TColor value) {
  return static_cast<int>(std::uint32_t(value) & 0xFFu);
}
inline constexpr int ColorGreen(TColor value) {
  return static_cast<int>((std::uint32_t(value) >> 8) & 0xFFu);
}
inline constexpr int ColorBlue(TColor value) {
  return static_cast<int>((std::uint32_t(value) >> 16) & 0xFFu);
}
inline constexpr TColor ColorFromChannels(int red, int green, int blue) {
  return static_cast<TColor>((std::uint32_t(red) & 0xFFu) | ((std::uint32_t(green) & 0xFFu) << 8) |
                             ((std::uint32_t(blue) & 0xFFu) << 16));
}

// The stored value's high byte selects system palettes on the host; here only
// the three colour bytes count, so a value is always drawable. clNone gives a
// fully transparent colour, clDefault an invalid QColor (the caller's default).
inline QColor ColorFromBGR(TColor value) {
  if (value == clNone) return QColor(0, 0, 0, 0);
  if (value == clDefault) return QColor();
  return QColor(ColorRed(value), ColorGreen(value), ColorBlue(value));
}

// The inverse of ColorFromBGR for opaque colours; a fully transparent colour
// gives clNone and an invalid one clDefault.
inline TColor ColorToBGR(const QColor& color) {
  if (!color.isValid()) return clDefault;
  if (color.alpha() == 0) return clNone;
  const QColor rgb = color.toRgb();
  return ColorFromChannels(rgb.red(), rgb.green(), rgb.blue());
}

// The 0xAARRGGBB pixel of a QImage for a stored value (opaque).
inline constexpr std::uint32_t ColorToPixel(TColor value) {
  return 0xFF000000u | (std::uint32_t(ColorRed(value)) << 16) |
         (std::uint32_t(ColorGreen(value)) << 8) | std::uint32_t(ColorBlue(value));
}

}  // namespace orb

#pragma once
// The windows are laid out in twips, 15 to a pixel at 96 dots per inch.

#include <QRect>
#include <QSize>

namespace app {

inline constexpr int twips_per_pixel = 15;

constexpr int pixels(int twips) { return twips / twips_per_pixel; }

inline QRect twips_rect(int left, int top, int width, int height) {
  return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

inline QSize twips_size(int width, int height) { return QSize(pixels(width), pixels(height)); }

}  // namespace app

#pragma once

#include <QRect>
#include <QSize>

namespace ferlo {

// The key grid of the till's digit pad and of the keypad window: three
// columns and six rows of keys filling the panel, 5 pixels apart and from
// the panel's top and left edges. Recomputed on every resize of the panel.
struct KeypadGrid {
    int kw; // one key's width
    int kh; // one key's height

    explicit KeypadGrid(QSize panel) : kw(panel.width() / 3 - 6), kh(panel.height() / 6 - 6) {}

    int top(int row) const { return 5 + row * (kh + 5); }
    int left(int column) const { return 5 + column * (kw + 5); }
    // One key of row 0..5, column 0..2.
    QRect key(int row, int column) const { return QRect(left(column), top(row), kw, kh); }
    // Two keys wide with the gap between them, from the left edge ("0").
    QRect doubleKey(int row) const { return QRect(5, top(row), 2 * kw + 5, kh); }
    // One of two keys that share a row, each one and a half keys wide.
    QRect halfRow(int row, int which) const
    {
        const int width = kw + kw / 2 + 3;
        return QRect(which == 0 ? 5 : width + 10, top(row), width, kh);
    }
    // The whole row.
    QRect wholeRow(int row) const { return QRect(5, top(row), 3 * kw + 10, kh); }
};

} // namespace ferlo

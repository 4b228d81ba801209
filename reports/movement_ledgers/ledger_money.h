#pragma once

#include <QString>
#include <QtGlobal>

// Report money is kept in whole fen: each row's amount is rounded once, and every subtotal,
// total and text in words is made from those fen, so printed columns foot and the figures and
// the capitals always agree.

// llround(quantity * price * 100).
qint64 amount_fen(double quantity, double price);
// The fen as "%.2f" would show the amount: "12.34", "-0.05", "0.00".
QString fen_text(qint64 fen);
// The fen in Chinese financial capitals (the data layer's wording).
QString fen_capitals(qint64 fen);
// text left-justified in a field of width characters (a printf "%-20s" counted in characters,
// not bytes); longer texts stay whole.
QString pad_right(const QString& text, int width);

/*
 * Rounds quantity times price to whole fen once and renders fen as decimal text, financial
 * capitals or padded columns.
 */
#include "reports/movement_ledgers/ledger_money.h"

#include "data/convert.h"

#include <cmath>

qint64 amount_fen(double quantity, double price)
{
    const double fen = quantity * price * 100.0;
    // NaN fails this comparison, so a NaN and any product of 9e18 fen or more both give 0 instead
    // of reaching llround.
    if (!(std::fabs(fen) < 9.0e18))
        return 0;
    return std::llround(fen);
}

QString fen_text(qint64 fen)
{
    const bool negative = fen < 0;
    const quint64 m = negative ? quint64(0) - quint64(fen) : quint64(fen);
    QString s = QString::number(m / 100) + u'.' + QString::number(m % 100).rightJustified(2, u'0');
    return negative ? u'-' + s : s;
}

QString fen_capitals(qint64 fen)
{
    // Exact for every amount a ledger can reach (|fen| < 2^53): fen / 100.0 * 100 rounds back.
    return format_money_capitals(double(fen) / 100.0);
}

QString pad_right(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

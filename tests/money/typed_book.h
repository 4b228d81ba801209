#pragma once

// Books for the money tests, written through the data layer with the quantities typed.

#include "accounts/account_book.h"

#include "platform/ado/connection.h"

#include <QSet>
#include <QStringList>

#include <random>

namespace typed_book {

// A stock-out recorded with the quantity typed. The data layer records the lot's rest, in
// binary, for a stock-out that takes all of it (1.005 - 0.335 - 0.335 leaves 0.3349999999999999),
// and that rest is not the decimal typed; these books hold the typed quantities, as a book
// written from decimals does.
inline jgshipin_chuku issue_typed(ClarquentDoc& doc, ado::connection& conn, const jgshipin_ruku& lot,
                                  double num, const ado::ole_date& when)
{
    jgshipin_chuku out = account_book::issue(doc, lot, num, when);
    conn.execute(QStringLiteral("UPDATE shipin_chuku SET chuku_num=? WHERE chuku_id=?"),
                 {ado::variant(num), ado::variant(out.chuku_id)});
    out.chuku_num = num;
    return out;
}

const QString project = QStringLiteral("一食堂");

// Materials whose names contain no other's, so a name matched anywhere picks one material.
inline const QStringList materials = {QStringLiteral("大米"),   QStringLiteral("面粉"),
                               QStringLiteral("韭菜"),   QStringLiteral("猪肉"),
                               QStringLiteral("鸡蛋"),   QStringLiteral("豆油"),
                               QStringLiteral("白菜"),   QStringLiteral("土豆")};

// A book of 2024 with prices and quantities in thousandths (many on a half fen): each lot is
// issued in one to four stock-outs; a lot is emptied unless its material keeps stock, and then
// a part is left over.
struct generated_book {
    QSet<QString> emptied;
};

inline generated_book generate(ClarquentDoc& doc, ado::connection& conn)
{
    std::mt19937 rng(20240611);
    const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    generated_book book;
    for (int m = 0; m < materials.size(); ++m) {
        const bool keeps_stock = m % 3 == 2;
        if (!keeps_stock)
            book.emptied.insert(materials[m]);
        for (int l = 0; l < 4; ++l) {
            const int month = 1 + 3 * l + m % 3;
            // In thousandths; every other price ends in a half fen.
            const int price = any(50, 3000) * 10 + (l % 2 ? 5 : any(0, 9));
            const int sale = any(50, 4000) * 10 + 5;
            const int num = any(200, 8000) * 5;
            const jgshipin_ruku lot = account_book::add_lot(
                doc, {materials[m], num / 1000.0, price / 1000.0, sale / 1000.0,
                      {2024, month, 2, 9, 0, 0}, {2024, month, 2, 9, 0, 0}});
            const int parts = 1 + int(rng() % 4);
            // Parts in thousandths that add up to the lot, less a remainder when stock is kept.
            int left = num - (keeps_stock && l == 3 ? 777 : 0);
            for (int p = 0; p < parts; ++p) {
                const int take = p == parts - 1 ? left : any(1, left / 2);
                left -= take;
                issue_typed(doc, conn, lot, take / 1000.0, {2024, month, 3 + 7 * p, 10 + p, 0, 0});
            }
        }
    }
    return book;
}

// A lot of 1.005 大米 at 1.00 (sale price 1.50), worth 1.01 (1.51), issued as three stock-outs
// of 0.335 on 5 and 20 March and 10 April 2024, worth 0.34, 0.34 and the tail 0.33 (0.50, 0.50
// and the tail 0.51 at the sale price); a second lot of 2 at 1.00 on 3 May.
inline void add_rice_tail_book(ClarquentDoc& doc, ado::connection& conn)
{
    const auto on = [](int month, int day) { return ado::ole_date(2024, month, day, 10, 0, 0); };
    const QString rice = QStringLiteral("大米");
    const jgshipin_ruku lot = account_book::add_lot(doc, {rice, 1.005, 1.00, 1.50, on(3, 2), on(3, 2)});
    issue_typed(doc, conn, lot, 0.335, on(3, 5));
    issue_typed(doc, conn, lot, 0.335, on(3, 20));
    issue_typed(doc, conn, lot, 0.335, on(4, 10));
    account_book::add_lot(doc, {rice, 2, 1.00, 1.50, on(5, 3), on(5, 3)});
}

} // namespace typed_book

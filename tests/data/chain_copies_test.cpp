#include "data/doc/record_rows.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/copy_ruku_to_chuku.h"
#include "data/records/copy_supplier_to_material.h"
#include "data/records/record_tables.h"
#include "data/settings/app_globals.h"

#include "support/doc_fixture.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

// The copies down the chain walk the column tables: every column a table declares copied
// arrives in the rows that copy it, after the add that makes them and after each change that
// rewrites them. A column declared with a copy part that some link leaves out fails here.

using ado::ole_date;
using namespace movement_part;

namespace {

constexpr column_parts every_supplier_column =
    reference_part::key | reference_part::name | reference_part::details;

template <class R>
const record_column<R>* column_named(QStringView name)
{
    for (const record_column<R>& c : record_table<R>::columns)
        if (QStringView(c.name) == name)
            return &c;
    return nullptr;
}

// A column's value as a text that tells every stored value apart.
template <class R>
QString value_of(const R& r, QStringView name)
{
    const record_column<R>* c = column_named<R>(name);
    if (!c) {
        ADD_FAILURE() << QStringView(record_table<R>::table).toString().toStdString()
                      << " has no column " << name.toString().toStdString();
        return {};
    }
    switch (c->kind) {
    case column_kind::text:
    case column_kind::shared_text: return r.*c->text;
    case column_kind::date:
        return QString::number((r.*c->date).day_number(), 'g', 17) + u'/' +
               QString::number(int((r.*c->date).status()));
    case column_kind::number: return QString::number(r.*c->number, 'g', 17);
    case column_kind::word: return QString::number(r.*c->word);
    case column_kind::key: return QString::number(r.*c->key);
    case column_kind::integer: break;
    }
    return QString::number(r.*c->integer);
}

// Gives the columns of `parts` values of their own (n tells records apart), but for those that
// `kept` says the record has already.
template <class R>
void give_values(R& r, column_parts parts, const QString& mark, int n,
                 bool (*kept)(QStringView) = nullptr)
{
    int i = 0;
    for (const record_column<R>& c : record_table<R>::columns) {
        ++i;
        if (!(c.part & parts) || (kept && kept(c.name)))
            continue;
        switch (c.kind) {
        case column_kind::text:
        case column_kind::shared_text:
            r.*c.text = mark + QString::number(n) + u'-' + QString::number(i);
            break;
        case column_kind::date: r.*c.date = ole_date(2024, 1, 1 + n + i, 8, i, 0); break;
        case column_kind::number: r.*c.number = 10 * n + i + 0.25; break;
        case column_kind::integer: r.*c.integer = 100 * n + i; break;
        case column_kind::key: r.*c.key = 100 * n + i; break;
        case column_kind::word: r.*c.word = unsigned(100 * n + i) | 0x80000000u; break;
        }
    }
}

template <class R>
void change_values(R& r, column_parts parts)
{
    for (const record_column<R>& c : record_table<R>::columns) {
        if (!(c.part & parts))
            continue;
        switch (c.kind) {
        case column_kind::text:
        case column_kind::shared_text: r.*c.text += QStringLiteral("改"); break;
        case column_kind::date:
            r.*c.date = ole_date((r.*c.date).day_number() + 1);
            break;
        case column_kind::number: r.*c.number += 1; break;
        case column_kind::integer: r.*c.integer += 1; break;
        case column_kind::key: r.*c.key += 1; break;
        case column_kind::word: r.*c.word += 1; break;
        }
    }
}

} // namespace

class ChainCopies : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("管理员");
    }

    template <class R>
    R stored(const QString& key, int id)
    {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM ") +
                                             QString::fromUtf16(record_table<R>::table) +
                                             QStringLiteral(" WHERE ") + key + QStringLiteral("=?"),
                                         {ado::variant(std::int32_t(id))});
        EXPECT_FALSE(rs.eof()) << key.toStdString() << ' ' << id;
        return rs.eof() ? R{} : record_reader<R>(rs).read(rs);
    }

    // Each column of `from`'s table in `parts` holds in `to` what it holds in `from`, under the
    // name its copies have.
    template <class To, class From>
    void expect_copied(const To& to, const From& from, column_parts parts, const char* link)
    {
        int walked = 0;
        for (const record_column<From>& c : record_table<From>::columns) {
            if (!(c.part & parts))
                continue;
            ++walked;
            const QStringView copy = c.copied_as ? c.copied_as : c.name;
            EXPECT_EQ(value_of(to, copy).toStdString(), value_of(from, c.name).toStdString())
                << link << ": " << QStringView(c.name).toString().toStdString() << " in "
                << QStringView(record_table<To>::table).toString().toStdString();
        }
        EXPECT_GT(walked, 0) << link;
    }

    jggonghuoshang_info supplier_row;
    jgshipin_info material_row;
    jgshipin_caigou purchase_row;
    jgshipin_ruku lot_row;
    jgshipin_chuku stock_out_row;

    void reread()
    {
        supplier_row = stored<jggonghuoshang_info>(QStringLiteral("id"), supplier_row.id);
        material_row = stored<jgshipin_info>(QStringLiteral("shipin_id"), int(material_row.shipin_id));
        purchase_row = stored<jgshipin_caigou>(QStringLiteral("caigou_id"), purchase_row.caigou_id);
        lot_row = stored<jgshipin_ruku>(QStringLiteral("ruku_id"), lot_row.ruku_id);
        stock_out_row = stored<jgshipin_chuku>(QStringLiteral("chuku_id"), stock_out_row.chuku_id);
    }

    // A supplier, its material, a purchase of it taken into stock and a stock-out of the lot,
    // each made as its dialog makes it: every column its own value.
    void make_chain()
    {
        give_values(supplier_row, reference_part::name | reference_part::details,
                    QStringLiteral("供"), 1);
        ASSERT_EQ(doc.add_gonghuoshang_info(&supplier_row), result_ok);
        supplier_row = stored<jggonghuoshang_info>(QStringLiteral("id"), supplier_row.id);

        give_values(material_row, material | guige | keeping, QStringLiteral("物"), 2);
        copy_supplier_to_material(material_row, supplier_row);
        expect_copied(material_row, supplier_row, every_supplier_column, "supplier picked");
        ASSERT_EQ(doc.add_shipin_info(&material_row), result_ok);
        material_row = stored<jgshipin_info>(QStringLiteral("shipin_id"), int(material_row.shipin_id));

        // As the purchase dialog takes the material picked; the columns a material has no
        // place for (production date and batch, the purchase fields) are the purchase's own.
        static_cast<jgshipin_info&>(purchase_row) = material_row;
        give_values(purchase_row, material | purchase, QStringLiteral("采"), 3,
                    [](QStringView name) { return column_named<jgshipin_info>(name) != nullptr; });
        ASSERT_EQ(doc.add_shipin_caigou(&purchase_row, 0), result_ok);
        purchase_row = stored<jgshipin_caigou>(QStringLiteral("caigou_id"), purchase_row.caigou_id);

        copy_caigou_to_ruku(lot_row, purchase_row);
        lot_row.ruku_user = QStringLiteral("库工");
        lot_row.ruku_riqi = ole_date(2024, 3, 2, 8, 0, 0);
        lot_row.kucun_num = purchase_row.num;
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot_row, 1), result_ok);
        lot_row = stored<jgshipin_ruku>(QStringLiteral("ruku_id"), lot_row.ruku_id);

        copy_ruku_to_chuku(stock_out_row, lot_row);
        stock_out_row.chuku_num = 1;
        stock_out_row.chuku_riqi = ole_date(2024, 3, 5, 11, 0, 0);
        stock_out_row.chuku_user = QStringLiteral("出库员");
        stock_out_row.ck_xiangmu = QStringLiteral("午餐");
        stock_out_row.ck_danhao = QStringLiteral("C-1");
        ASSERT_EQ(doc.add_shipin_chuku(&stock_out_row), result_ok);
        reread();
    }
};
STOREROOM_BOTH_DIALECTS(ChainCopies);

TEST_P(ChainCopies, EveryColumnDeclaredCopiedArrivesAfterTheAddAndEachChange)
{
    make_chain();
    ASSERT_FALSE(HasFatalFailure());
    expect_copied(lot_row, purchase_row, purchase_in_lot, "stock-in of the purchase");
    expect_copied(stock_out_row, lot_row, lot_in_stock_out, "stock-out of the lot");
    EXPECT_EQ(lot_row.chuku_price, purchase_row.price);

    jgshipin_caigou changed_purchase = purchase_row;
    change_values(changed_purchase, purchase_copy);
    ASSERT_EQ(doc.modify_shipin_caigou(&changed_purchase, purchase_row), result_ok);
    reread();
    EXPECT_EQ(value_of(purchase_row, u"name"), value_of(changed_purchase, u"name"));
    expect_copied(lot_row, purchase_row, purchase_copy, "purchase change");
    expect_copied(stock_out_row, purchase_row, purchase_copy, "purchase change");

    jggonghuoshang_info changed_supplier = supplier_row;
    change_values(changed_supplier, reference_part::name | reference_part::details);
    ASSERT_EQ(doc.modify_gonghuoshang_info(&changed_supplier, supplier_row), result_ok);
    reread();
    EXPECT_EQ(supplier_row.name, changed_supplier.name);
    expect_copied(material_row, supplier_row, every_supplier_column, "supplier change");
    expect_copied(purchase_row, supplier_row, every_supplier_column, "supplier change");
    expect_copied(lot_row, supplier_row, every_supplier_column, "supplier change");
    expect_copied(stock_out_row, supplier_row, every_supplier_column, "supplier change");

    jgshipin_info changed_material = material_row;
    change_values(changed_material, material_copy);
    ASSERT_EQ(doc.modify_shipin_info(&changed_material, material_row), result_ok);
    reread();
    EXPECT_EQ(material_row.ghs_id, supplier_row.id + 1);
    expect_copied(purchase_row, material_row, material_copy, "material change");
    expect_copied(lot_row, material_row, material_copy, "material change");
    expect_copied(stock_out_row, material_row, material_copy, "material change");
}

namespace {

// The names of the columns a new To row shares with the From row it is made from, but those
// named in `but`: every one is a copy, whatever part the column tables give it.
template <class To, class From>
QStringList shared_columns(std::initializer_list<std::u16string_view> but)
{
    QStringList out;
    for (const record_column<To>& c : record_table<To>::columns)
        if (column_named<From>(QStringView(c.name))
            && std::find(but.begin(), but.end(), std::u16string_view(c.name)) == but.end())
            out << QString::fromUtf16(c.name);
    return out;
}

} // namespace

// A value another tool left NULL (an older book's 规格, supplier id and texts, a material's
// storage place, a purchase's quantity or batch) stays NULL in every column an add copies it
// into: a purchase from its material, a lot from its purchase, a stock-out from its lot.
TEST_P(ChainCopies, ACopyOfNullIsNull)
{
    make_chain();
    ASSERT_FALSE(HasFatalFailure());
    const auto put_null = [&](const QString& table, const QString& key, std::int64_t id,
                              const QStringList& columns) {
        conn.execute(QStringLiteral("UPDATE %1 SET %2=NULL WHERE %3=?")
                         .arg(table, columns.join(QStringLiteral("=NULL, ")), key),
                     {ado::variant(id)});
    };
    const auto not_null = [&](const QString& table, const QString& key, std::int64_t id,
                              const QStringList& columns) {
        QStringList out;
        for (const QString& c : columns)
            if (count(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %1 IS NOT NULL").arg(c, table, key),
                      {ado::variant(id)}) != 0)
                out << c;
        return out.join(u' ').toStdString();
    };

    const QStringList of_material = shared_columns<jgshipin_caigou, jgshipin_info>({u"shipin_id"});
    put_null(QStringLiteral("shipin_info"), QStringLiteral("shipin_id"), material_row.shipin_id, of_material);
    jgshipin_caigou p = purchase_row;
    static_cast<jgshipin_info&>(p) = stored<jgshipin_info>(QStringLiteral("shipin_id"), int(material_row.shipin_id));
    ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    EXPECT_EQ(not_null(QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), p.caigou_id, of_material),
              "");

    const QStringList of_purchase = shared_columns<jgshipin_ruku, jgshipin_caigou>({u"caigou_id"});
    put_null(QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), p.caigou_id, of_purchase);
    jgshipin_ruku lot;
    copy_caigou_to_ruku(lot, stored<jgshipin_caigou>(QStringLiteral("caigou_id"), int(p.caigou_id)));
    lot.ruku_user = QStringLiteral("库工");
    lot.kucun_num = 5;
    ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
    EXPECT_EQ(not_null(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id, of_purchase),
              "");

    // A lot keeps its purchase and its stock.
    const QStringList of_lot =
        shared_columns<jgshipin_chuku, jgshipin_ruku>({u"ruku_id", u"caigou_id", u"kucun_num"});
    put_null(QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), lot.ruku_id, of_lot);
    jgshipin_chuku out;
    copy_ruku_to_chuku(out, stored<jgshipin_ruku>(QStringLiteral("ruku_id"), int(lot.ruku_id)));
    out.chuku_num = 1;
    out.chuku_user = QStringLiteral("出库员");
    ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
    EXPECT_EQ(not_null(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), out.chuku_id, of_lot),
              "");
}

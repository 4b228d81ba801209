#pragma once

#include <vector>

namespace bench {

// How a material is bought: unit and specification, the usual quantity of one delivery (in
// units), the smallest quantity issued (in hundredths of a unit) and the unit price range.
struct packing {
    const char16_t* unit;
    const char16_t* spec;
    int qty_lo, qty_hi;
    int step;
    double price_lo, price_hi;
};

// One material category with the parts its material names are composed of.
struct category {
    const char16_t* name;
    std::vector<const char16_t*> bases;
    std::vector<const char16_t*> qualifiers; // "" gives the bare base name
    std::vector<packing> packings;
    int shelf_lo, shelf_hi;                  // shelf life in days
    const char16_t* storage;
    const char16_t* producer_suffix;
    int use_within_days;                     // a delivery is used up within this many days
};

const std::vector<category>& categories();

const std::vector<const char16_t*>& places();          // producers' home towns
const std::vector<const char16_t*>& supplier_words();  // trade names of suppliers
const std::vector<const char16_t*>& supplier_kinds();  // "...商贸有限公司"
const std::vector<const char16_t*>& districts();
const std::vector<const char16_t*>& surnames();
const std::vector<const char16_t*>& staff();           // people who buy, store and issue
const std::vector<const char16_t*>& project_names();   // groups of diners
const std::vector<const char16_t*>& meal_names();      // stock-out projects
const std::vector<const char16_t*>& dishes();
const std::vector<const char16_t*>& other_certificates();

} // namespace bench

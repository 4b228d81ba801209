/*
 * Moves a supplier's id and texts into a material, and back out again.
 */
#include "data/records/copy_supplier_to_material.h"

#include "data/records/record_copies.h"

void copy_supplier_to_material(jgshipin_info& material, const jggonghuoshang_info& supplier)
{
    copy_to_their_copies(material, supplier);
}

jggonghuoshang_info supplier_of_material(const jgshipin_info& material)
{
    // Columns that name no copy keep their default values.
    jggonghuoshang_info supplier;
    copy_from_their_copies(supplier, material);
    return supplier;
}

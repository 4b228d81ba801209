#pragma once

#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"

// Gives a material the supplier picked: the supplier's id and texts, each into the column its
// table names as the copy (copied_to in record_tables.h).
void copy_supplier_to_material(jgshipin_info& material, const jggonghuoshang_info& supplier);

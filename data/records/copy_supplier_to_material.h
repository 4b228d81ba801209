#pragma once

#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"

// Gives a material the supplier picked: the supplier's id and texts, each into the column its
// table names as the copy (copied_to in record_tables.h).
void copy_supplier_to_material(jgshipin_info& material, const jggonghuoshang_info& supplier);

// The supplier as a material's copies name it: its id and texts from the columns they were
// copied into (copied_to), for a material whose supplier is no longer listed.
jggonghuoshang_info supplier_of_material(const jgshipin_info& material);

/*
 * Loads ask progress.go_on until destruction clears the check, so progress must outlive this.
 */
#include "data/watched_loads.h"

#include "data/clarquent_doc.h"

watched_loads::watched_loads(ClarquentDoc& doc, work_progress& progress) : m_doc(doc)
{
    m_doc.set_load_check([&progress] { return progress.go_on(); });
}

watched_loads::~watched_loads() { m_doc.set_load_check({}); }

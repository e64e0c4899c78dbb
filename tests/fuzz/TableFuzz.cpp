// The table text parser and the typed record getters on any bytes.

#include "FuzzTarget.h"

#include "config/D2TableMgr.h"
#include "config/RefCEO.h"
#include "config/RefFloor.h"
#include "config/RefLanguage.h"
#include "config/RefUpgrade.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    const D2Table table = D2TableMgr::LoadTableByText("fuzz", fuzz::Text(data, size), D2TableMgr::FIELD_LINE,
                                                      D2TableMgr::CONTENT_LINE);
    if (table.fields.size() > D2TableMgr::MAX_COLUMNS)
        fuzz::Broken("more columns than the bound");
    // Kinds with int, float, bool, enumeration, list and text cells, string keys too.
    D2TableMgr::LoadByTable<RefFloor>(table, "floor");
    D2TableMgr::LoadByTable<RefUpgrade>(table, "upgrade");
    D2TableMgr::LoadByTable<RefCEO>(table, "ceo");
    D2TableMgr::LoadByTable<RefLanguage>(table, "language");
    RefFloor::cacheMap.Clear();
    RefUpgrade::cacheMap.Clear();
    RefCEO::cacheMap.Clear();
    RefLanguage::cacheMap.Clear();
    return 0;
}

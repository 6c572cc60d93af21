/*
 * Binds CABECERA, ITEMS and ARTICULO, in that order, to the framework's dictionary and forwards
 * each call to it.
 */
#include "quillet/tables/dictionary.h"

namespace quillet {
namespace {
using Tables = fw::TableDictionary<CABECERA_Table, ITEMS_Table, ARTICULO_Table>;
}

void DctInit() { Tables::DctInit(); }
void FilesInit() { Tables::FilesInit(); }
void DctKill() { Tables::DctKill(); }
void ReleaseThreadTables() { Tables::ReleaseThreadTables(); }

}  // namespace quillet

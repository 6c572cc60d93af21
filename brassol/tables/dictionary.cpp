/*
 * Forwards Brassol's dictionary calls to the framework's table dictionary built over PRODUCTOS and
 * MARCAS, and releases both tables' thread instances.
 */
#include "brassol/tables/dictionary.h"

namespace brassol {
namespace {
using Tables = fw::TableDictionary<PRODUCTOS_Table, MARCAS_Table>;
}

void DctInit() { Tables::DctInit(); }
void FilesInit() { Tables::FilesInit(); }
void DctKill() { Tables::DctKill(); }

void ReleaseThreadTables() {
  DctKill();
  MARCAS_Release();
  PRODUCTOS_Release();
}

}  // namespace brassol

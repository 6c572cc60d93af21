#pragma once
// A program's table managers, declared as data.
//
// Every table of a program has, per thread, a record buffer, an instance of its store::File, a
// file manager `Hide_Access_<T>` reached through the reference `Access_<T>` and a relation
// manager `Hide_Relate_<T>` reached through `Relate_<T>`, both owned through the pointers
// `Access_<T>_Owner` and `Relate_<T>_Owner`. The classes and their orders are the same for every
// table; only the table's declaration, buffer, keys and relations differ. A program says those in
// a small struct, the table's "traits", and the templates below do the rest:
//
//   struct ARTICULO_Table {
//     static const store::TableDef& def();          // the declaration (fields, keys, CREATE...)
//     static ARTICULO& buffer() { return ART; }     // the calling thread's record buffer
//     static constexpr fw::TableKey keys[] = {      // registered on the first use, in this order
//         {ART_POR_IDARTICULO, "Por IDArticulo", 1}, {ART_POR_DESCRIPCION, "Por Descripcion"}};
//     static fw::TableRefs<ARTICULO_Table> refs() { // the program's per-thread names
//       return {Access_ARTICULO, Relate_ARTICULO, Access_ARTICULO_Owner, Relate_ARTICULO_Owner};
//     }
//     static void relations(fw::RelationManager& self);  // optional: registered on first need
//   };
//   using Hide_Access_ARTICULO = fw::HideAccess<ARTICULO_Table>;
//   using Hide_Relate_ARTICULO = fw::HideRelate<ARTICULO_Table>;
//
// and the program's dictionary is fw::TableDictionary<ARTICULO_Table, ...> (DctInit, FilesInit,
// DctKill, ReleaseThreadTables over its tables in the order given).
//
// What the managers do:
//   HideAccess::Init     Initialized := false, Buffer/RecordSize := the thread's buffer, Errors :=
//                        TableErrors(), File := the thread's instance, the framework's Init,
//                        Access_<T> := this. Touches no file; FileNameValue is left to the
//                        framework (the two-argument Init names the table on its first use).
//   HideAccess::UseFile  on the first use (any code; 5 itself does only this): the
//                        framework's Init with the table and the error manager, Create,
//                        LockRecover := kTableLockRecover, the keys registered; then the
//                        framework's UseFile with the code given.
//   HideAccess::Kill     the framework's Kill, then Access_<T> := null.
//   HideRelate::Init     (not virtual) the file manager's Init, then the framework's Init with it
//                        and UseLogout on.
//   HideRelate::DeferedAddRelations  the traits' relations (when it has some), then the
//                        framework's version.
//   HideRelate::Kill     the file manager's Kill, the framework's Kill, Relate_<T> := null, then
//                        the file manager is freed and Access_<T>_Owner cleared.
//
// Threads: everything here works on the calling thread's objects only; TableErrors is
// process-wide.

#include <memory>
#include <type_traits>

#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "store/file.h"

namespace fw {

// Lock recovery given to every table manager: an open refused for access is retried once with
// the driver option "Recover=10".
inline constexpr int kTableLockRecover = 10;

// A key registered with the file manager on the table's first use (FileManager::AddKey).
struct TableKey {
  int key = -1;                  // index into the table's keys
  const char* description = "";  // its name in messages and sort orders
  int auto_number = 0;           // 0: none; n: component n is numbered
};

template <class Table>
class HideAccess;
template <class Table>
class HideRelate;

// The program's per-thread variables of one table, which the managers keep up to date.
template <class Table>
struct TableRefs {
  FileManager*& access;
  RelationManager*& relate;
  std::unique_ptr<HideAccess<Table>>& access_owner;
  std::unique_ptr<HideRelate<Table>>& relate_owner;
};

// The error manager every table manager reports to (the program's GlobalErrors, set by its
// start-up before the first DctInit, normally through SetProgramGlobals; tests set one of their
// own). Null until set: a manager
// without an error manager fails every use (FileNotOpen) and reports nothing. Process-wide;
// callable from any thread.
void SetTableErrors(ErrorClass* errors);
ErrorClass* TableErrors();

// The calling thread's instance of a table over its record buffer, made on the first use
// (nothing is opened). Release closes it (when open) and forgets it; the next use makes a new one.
template <class Table>
class ThreadTable {
 public:
  static store::File& get() {
    if (!instance_) instance_ = std::make_unique<store::File>(Table::def(), &Table::buffer());
    return *instance_;
  }
  static void release() { instance_.reset(); }

 private:
  static inline thread_local std::unique_ptr<store::File> instance_;
};

template <class Table>
class HideAccess : public FileManager {
 public:
  using FileManager::Init;
  void Init() override {
    Initialized = false;
    Buffer = reinterpret_cast<unsigned char*>(&Table::buffer());
    RecordSize = static_cast<int>(sizeof(Table::buffer()));
    Errors = TableErrors();
    File = &ThreadTable<Table>::get();
    FileManager::Init();
    Table::refs().access = this;
  }
  void Kill() override {
    FileManager::Kill();
    Table::refs().access = nullptr;
  }
  int UseFile(int use_type) override {
    if (use_type != UseType_Initialize) UseFile(UseType_Initialize);
    if (use_type == UseType_Initialize && !Initialized && File && Errors) {
      FileManager::Init(*File, *Errors);
      Create = true;
      LockRecover = kTableLockRecover;
      for (const TableKey& k : Table::keys) AddKey(k.key, k.description, k.auto_number);
    }
    return FileManager::UseFile(use_type);
  }
};

template <class Table>
class HideRelate : public RelationManager {
 public:
  using RelationManager::Init;
  void Init() {
    FileManager& access = *Table::refs().access_owner;
    access.Init();
    RelationManager::Init(access, true);
  }
  void Kill() override {
    TableRefs<Table> refs = Table::refs();
    if (refs.access_owner) refs.access_owner->Kill();
    RelationManager::Kill();
    refs.relate = nullptr;
    refs.access_owner.reset();
  }
  void DeferedAddRelations() override {
    if constexpr (requires(RelationManager & self) { Table::relations(self); })
      Table::relations(*this);
    RelationManager::DeferedAddRelations();
  }
};

// A program's dictionary: the managers of its tables, per thread, in the order given.
template <class... Tables>
struct TableDictionary {
  // Makes the calling thread's managers (file manager, then relation manager, table by table;
  // managers already there are killed first), sets the Relate_ references and runs FilesInit.
  static void DctInit() {
    if (anyManager()) DctKill();
    (make<Tables>(), ...);
    ((Tables::refs().relate = Tables::refs().relate_owner.get()), ...);
    FilesInit();
  }
  // Initialises the relation managers (each first initialises its file manager).
  static void FilesInit() { (Tables::refs().relate_owner->Init(), ...); }
  // Kills and frees the relation managers (each kills and frees its file manager); every
  // reference and hidden pointer is null afterwards, also for a manager whose owner was gone.
  static void DctKill() { (kill<Tables>(), ...); }
  // Releases the thread's table instances, after DctKill (run here when managers remain).
  static void ReleaseThreadTables() {
    if (anyManager()) DctKill();
    (ThreadTable<Tables>::release(), ...);
  }

 private:
  static bool anyManager() {
    return (... || (Tables::refs().relate_owner || Tables::refs().access_owner));
  }
  template <class Table>
  static void make() {
    TableRefs<Table> refs = Table::refs();
    refs.access_owner = std::make_unique<HideAccess<Table>>();
    refs.relate_owner = std::make_unique<HideRelate<Table>>();
  }
  template <class Table>
  static void kill() {
    TableRefs<Table> refs = Table::refs();
    if (refs.relate_owner) {
      refs.relate_owner->Kill();
      refs.relate_owner.reset();
    }
    refs.access_owner.reset();
    refs.access = nullptr;
    refs.relate = nullptr;
  }
};

}  // namespace fw

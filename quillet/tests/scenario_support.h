#pragma once
// What Quillet's scenario tests share (header only): the windows' titles, reading and seeding the
// table files from the test's thread (store/test_support.h; the program's working directory is the
// current one), reading back what a list or an entry shows, and watching the thread hooks.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/program_shell.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "runtime/decimal.h"
#include "runtime/program.h"
#include "runtime/threads.h"
#include "store/test_support.h"

namespace quillet_test {

// The windows' titles (UTF-8, as the scripted front end reads them).
inline constexpr const char* kFrame = "Demostración de Quillet Optimisado";
inline constexpr const char* kHeaders = "Recorrer la tabla Cabecera";
inline constexpr const char* kArticles = "Recorrer la tabla Articulos";
inline constexpr const char* kInsertTitle = "El registro será agregado";
inline constexpr const char* kChangeTitle = "El registro será cambiado";
inline constexpr const char* kViewTitle = "Ver Registro";

// Reading and seeding the table files.
using store_test::addAll;
using store_test::readAll;

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// A text without its padding spaces.
inline std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A list column as displayed, without the padding of its picture.
inline std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows,
                                       std::size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(c < r.size() ? trim(r[c]) : "");
  return out;
}

// ----- The thread hooks, watched -----

// What a thread holds at the end of one of its hooks.
struct ThreadHookRecord {
  enum class Kind { Started, Ended };
  Kind kind = Kind::Started;
  int thread = 0;                 // the runtime's thread number
  bool has_error_status = false;  // GlobalErrorStatus exists
  bool has_dictionary = false;    // the Dictionary exists
  // The thread's relation managers (null when it has none).
  const void* relate_articulo = nullptr;
  const void* relate_items = nullptr;
  const void* relate_cabecera = nullptr;
};
using ThreadHookListener = std::function<void(const ThreadHookRecord&)>;

// Watches the thread hooks of the programs made by program() while it lives: `listener` is called
// on the hook's thread at the end of each hook. One watch at a time.
class ThreadHookWatch {
 public:
  explicit ThreadHookWatch(ThreadHookListener listener) { set(std::move(listener)); }
  ~ThreadHookWatch() { set({}); }
  ThreadHookWatch(const ThreadHookWatch&) = delete;
  ThreadHookWatch& operator=(const ThreadHookWatch&) = delete;

  // `decl` with its hooks watched.
  static rt::ProgramDecl program(rt::ProgramDecl decl) {
    {
      std::lock_guard<std::mutex> lk(state().mu);
      state().start = decl.thread_start;
      state().end = decl.thread_end;
    }
    decl.thread_start = [] {
      if (rt::Procedure hook = hooks().first) hook();
      report(ThreadHookRecord::Kind::Started);
    };
    decl.thread_end = [] {
      if (rt::Procedure hook = hooks().second) hook();
      report(ThreadHookRecord::Kind::Ended);
    };
    return decl;
  }

 private:
  struct State {
    std::mutex mu;
    ThreadHookListener listener;
    rt::Procedure start = nullptr;
    rt::Procedure end = nullptr;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void set(ThreadHookListener listener) {
    std::lock_guard<std::mutex> lk(state().mu);
    state().listener = std::move(listener);
  }
  static std::pair<rt::Procedure, rt::Procedure> hooks() {
    std::lock_guard<std::mutex> lk(state().mu);
    return {state().start, state().end};
  }
  static void report(ThreadHookRecord::Kind kind) {
    ThreadHookListener listener;
    {
      std::lock_guard<std::mutex> lk(state().mu);
      listener = state().listener;
    }
    if (!listener) return;
    ThreadHookRecord r;
    r.kind = kind;
    r.thread = rt::threadNumber();
    r.has_error_status = fw::GlobalErrorStatus.has_value();
    r.has_dictionary = fw::Dictionary.has_value();
    r.relate_articulo = quillet::Relate_ARTICULO;
    r.relate_items = quillet::Relate_ITEMS;
    r.relate_cabecera = quillet::Relate_CABECERA;
    listener(r);
  }
};

}  // namespace quillet_test

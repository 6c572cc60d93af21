#pragma once
// Support for Brassol's scenario tests (header only): one window procedure run as the whole
// program under the scripted front end, in a directory whose tables the test fills first; a
// caller of the brand picker that passes a MARCAS buffer with a request and keeps what came back;
// the tables read and written from the test's thread; and the rows of a list as displayed.
//
//   BrassolScenario fixture:
//     seedBrands({"Sony", "Acme"});  seedProducts({product(1, "Caja", "Radio", "Sony")});
//     start(brassol::BrowseProductos);     // the window is open and the program idle
//     p().pressKey(kProductos, rt::InsertKey); ...
//     EXPECT_EQ(products().size(), 1u);
//
// The test's thread only; one program at a time.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brassol/app/startup.h"
#include "brassol/tables/marcas.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/select_marcas.h"
#include "framework/program_shell.h"
#include "runtime/codepage.h"
#include "runtime/decimal.h"
#include "runtime/fixed_string.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/test_support.h"
#include "ui/scripted/program_driver.h"

namespace brassol_test {

// The windows' titles (UTF-8, as the front ends' drivers read them).
inline constexpr const char* kFrame = "Crear Quillet desde el dicionario a partit de cero";
inline constexpr const char* kAbout = "";  // the About window has no title bar
inline constexpr const char* kProductos = "Mantenimiento Poducto";
inline constexpr const char* kMarcas = "Marcas ";

// ----- Records -----

inline brassol::MARCAS brand(const char* utf8) {
  brassol::MARCAS m{};
  rt::setFixed(m.MARCAS, rt::utf8ToCp1252(utf8));
  return m;
}

inline brassol::PRODUCTOS product(std::int32_t id, const char* enavases, const char* description,
                                  const char* marca = "", const char* price = "0",
                                  std::int32_t stock = 0, std::int32_t reorder = 0) {
  brassol::PRODUCTOS p{};
  p.IDPRODUCTO = id;
  rt::setFixed(p.ENAVASES, rt::utf8ToCp1252(enavases));
  rt::setFixed(p.DESCRPCION, rt::utf8ToCp1252(description));
  rt::setFixed(p.MARCA, rt::utf8ToCp1252(marca));
  EXPECT_EQ(p.PECIO_UNITARIOS.assign(*rt::Decimal::parse(price)), rt::DecimalStatus::Ok);
  EXPECT_EQ(p.EXISTENCIA.assign(rt::Decimal::fromInt(stock)), rt::DecimalStatus::Ok);
  p.REODEN = reorder;
  return p;
}

// A fixed text field as UTF-8, without trailing blanks.
template <std::size_t N>
std::string text(const char (&field)[N]) {
  return rt::cp1252ToUtf8(rt::clipped(field));
}

inline std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// ----- Tables, from the test's thread (the working directory is the program's) -----

using store_test::addAll;
using store_test::readAll;

inline std::vector<brassol::PRODUCTOS> products() {
  return readAll<brassol::PRODUCTOS>(brassol::PRODUCTOS_Def(), brassol::PRO_IdproKey);
}

inline std::vector<std::string> brands() {
  std::vector<std::string> out;
  for (const auto& m : readAll<brassol::MARCAS>(brassol::MARCAS_Def(), brassol::MAR_MarcaKey))
    out.push_back(text(m.MARCAS));
  return out;
}

// Runs `f` with `dir` as the working directory (a program's, before it starts), then goes back.
template <class F>
void inDirectory(const std::string& dir, F&& f) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  f();
  std::filesystem::current_path(before);
}

// Tables filled in `dir` before the program starts.
inline void seedBrands(const std::string& dir, const std::vector<const char*>& names) {
  std::vector<brassol::MARCAS> recs;
  for (const char* n : names) recs.push_back(brand(n));
  inDirectory(dir, [&] { addAll(brassol::MARCAS_Def(), recs); });
}
inline void seedProducts(const std::string& dir, const std::vector<brassol::PRODUCTOS>& recs) {
  inDirectory(dir, [&] { addAll(brassol::PRODUCTOS_Def(), recs); });
}

// One column of a list's rows as displayed, trimmed.
inline std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows,
                                       std::size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(c < r.size() ? trim(r[c]) : "");
  return out;
}

// ----- The program: Brassol's start-up and thread hooks around one window procedure -----

inline std::atomic<rt::Procedure> g_procedure{nullptr};

inline rt::ProgramDecl ProgramRunning(rt::Procedure procedure) {
  g_procedure = procedure;
  rt::ProgramDecl decl = brassol::BrassolProgram();
  decl.startup = [] { brassol::StartupWith(g_procedure.load()); };
  return decl;
}

// ----- The brand picker called as BrowseProductos2 calls it -----

struct PickResult {
  bool done = false;
  int response = -1;
  brassol::MARCAS out{};
};

inline std::mutex g_pick_mu;
inline brassol::MARCAS g_pick_in{};
inline std::uint8_t g_pick_request = 0;
inline PickResult g_pick_result;

// The procedure: puts the test's buffer into MAR, calls SelectMarcas with the test's request and
// keeps the response and the buffer it finds afterwards.
inline void Picker() {
  {
    std::lock_guard<std::mutex> lk(g_pick_mu);
    brassol::MAR = g_pick_in;
    fw::GlobalRequest = g_pick_request;
  }
  brassol::SelectMarcas();
  std::lock_guard<std::mutex> lk(g_pick_mu);
  g_pick_result.done = true;
  g_pick_result.response = fw::GlobalResponse;
  g_pick_result.out = brassol::MAR;
}

inline void SetPick(const brassol::MARCAS& in, std::uint8_t request) {
  std::lock_guard<std::mutex> lk(g_pick_mu);
  g_pick_in = in;
  g_pick_request = request;
  g_pick_result = PickResult{};
}

inline PickResult LastPick() {
  std::lock_guard<std::mutex> lk(g_pick_mu);
  return g_pick_result;
}

// ----- The fixture -----

class BrassolScenario : public ::testing::Test {
 protected:
  // Tables filled before the program starts, in its directory.
  void seedBrands(const std::vector<const char*>& names) {
    brassol_test::seedBrands(dirPath(), names);
  }
  void seedProducts(const std::vector<brassol::PRODUCTOS>& recs) {
    brassol_test::seedProducts(dirPath(), recs);
  }

  // Runs `procedure` as the program; the test goes on once its window is idle.
  void start(rt::Procedure procedure) {
    program_.reset();  // one program at a time
    program_ = std::make_unique<scripted::Program>(ProgramRunning(procedure),
                                                   scripted::Program::Options{dir_.path()});
    ASSERT_TRUE(program_->started());
    ASSERT_TRUE(program_->waitIdle());
  }

  scripted::Program& p() { return *program_; }
  // The program's working directory (its INI file and table files).
  const std::string& dirPath() const { return dir_.path(); }

  // The column (1-based) of the cell being edited in `list`, 0 when none is.
  int editColumn(const scripted::Win& w, int list) {
    const int feq = p().cellEditor(w, list);
    if (feq == 0) return 0;
    auto c = p().control(w, feq);
    return c ? c->over_col : 0;
  }
  int editRow(const scripted::Win& w, int list) {
    const int feq = p().cellEditor(w, list);
    if (feq == 0) return 0;
    auto c = p().control(w, feq);
    return c ? c->over_row : 0;
  }
  // The text of the cell being edited.
  std::string editText(const scripted::Win& w, int list) {
    const int feq = p().cellEditor(w, list);
    return feq ? p().text(w, feq) : std::string("<no cell editor>");
  }

  std::vector<std::string> listColumn(const scripted::Win& w, int list, std::size_t c) {
    return column(p().listRows(w, list), c);
  }

 private:
  scripted::TempDir dir_;
  std::unique_ptr<scripted::Program> program_;
};

}  // namespace brassol_test

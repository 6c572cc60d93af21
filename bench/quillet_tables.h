// Quillet's tables as its benchmarks fill them (header only), in the process's data set and
// working directory; a table that already holds what is asked is kept (bench::fillTable).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bench/bench_support.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "runtime/decimal.h"

namespace bench::quillet_tables {

constexpr int kFirstDay = 80000;  // the headers' dates: from this runtime day number on
constexpr int kDays = 3650;       // over ten years

// Articles 1..n; their descriptions begin with every letter in turn, so each letter has its rows
// spread over the table.
inline bool makeArticles(int n) {
  quillet::ARTICULO art{};
  store::File a(quillet::ARTICULO_Def(), &art);
  return a.open().ok() && fillTable(a, n, [&](int i) {
           art = quillet::ARTICULO{};
           art.IDARTICULO = static_cast<std::uint16_t>(i);
           char text[31];
           std::snprintf(text, sizeof text, "%crticulo numero %05d", 'A' + (i * 7) % 26, i);
           setText(art.DESCRIPCION, text);
           (void)art.IMPORTE.assign(rt::Decimal::fromUnscaled(i % 100000, 2));
         });
}

// Headers 1..n without lines, their dates spread over ten years.
inline bool makeHeaders(int n) {
  quillet::CABECERA cab{};
  store::File c(quillet::CABECERA_Def(), &cab);
  return c.open().ok() && fillTable(c, n, [&](int i) {
           cab = quillet::CABECERA{};
           cab.IDCABECERA = static_cast<std::uint16_t>(i);
           cab.FECHA = kFirstDay + (i * 37) % kDays;
           (void)cab.TOTAL.assign(rt::Decimal::fromInt(0));
         });
}

// Header 1 with `lines` lines of article 1 ("Tornillo"), quantity 1 at 0.25, its stored total
// their sum.
inline bool makeInvoice(int lines) {
  quillet::ARTICULO art{};
  quillet::ITEMS ite{};
  quillet::CABECERA cab{};
  store::File a(quillet::ARTICULO_Def(), &art), i(quillet::ITEMS_Def(), &ite),
      c(quillet::CABECERA_Def(), &cab);
  if (!a.open().ok() || !i.open().ok() || !c.open().ok()) return false;
  const rt::Decimal price = rt::Decimal::fromUnscaled(25, 2);
  return fillTable(a, 1,
                   [&](int) {
                     art = quillet::ARTICULO{};
                     art.IDARTICULO = 1;
                     setText(art.DESCRIPCION, "Tornillo");
                     (void)art.IMPORTE.assign(price);
                   }) &&
         fillTable(i, lines,
                   [&](int n) {
                     ite = quillet::ITEMS{};
                     ite.IDCABECERA = 1;
                     ite.NORDEN = static_cast<std::uint16_t>(n);
                     (void)ite.CANTIDAD.assign(rt::Decimal::fromInt(1));
                     ite.IDARTICULO = 1;
                     std::memcpy(ite.DESCRIPCION, art.DESCRIPCION, sizeof ite.DESCRIPCION);
                     (void)ite.UNITARIO.assign(price);
                     (void)ite.TOTAL.assign(price);
                   }) &&
         fillTable(c, 1, [&](int) {
           cab = quillet::CABECERA{};
           cab.IDCABECERA = 1;
           cab.FECHA = kFirstDay;
           (void)cab.TOTAL.assign(price * rt::Decimal::fromInt(lines));
         });
}

}  // namespace bench::quillet_tables

#include "framework/view_manager.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "framework/test_support.h"
#include "store/status_assert.h"
#include "store/test_support.h"

namespace {

using namespace fw_test;

struct Tables {
  Line lin{};
  Article art{};
  store::File lines{linesDef(), &lin};
  store::File articles{articlesDef(), &art};
  Tables() {
    EXPECT_OK(lines.open());
    EXPECT_OK(articles.open());
  }
  void add(const Line& l) {
    lin = l;
    ASSERT_OK(lines.add());
  }
  void addArticle(int id, const std::string& desc) {
    std::memset(&art, 0, sizeof art);
    art.ID = static_cast<std::uint16_t>(id);
    setText(art.DESC, sizeof art.DESC, desc);
    ASSERT_OK(articles.add());
  }
};

const Line& rec(const fw::ViewRow& r) {
  return *reinterpret_cast<const Line*>(r.records[0].data());
}

// (HDR, NUM) of each row, for comparing row sequences.
std::vector<std::pair<int, int>> ids(const std::vector<fw::ViewRow>& rows) {
  std::vector<std::pair<int, int>> out;
  for (const auto& r : rows) out.emplace_back(rec(r).HDR, rec(r).NUM);
  return out;
}

// Every row of the view, read page by page forward from the first page.
std::vector<fw::ViewRow> pageForward(fw::ViewManager& v, int page) {
  std::vector<fw::ViewRow> all, rows;
  EXPECT_OK(v.ReadFirst(page, rows));
  while (!rows.empty()) {
    EXPECT_LE(static_cast<int>(rows.size()), page);
    all.insert(all.end(), rows.begin(), rows.end());
    const fw::ViewRow last = rows.back();
    EXPECT_OK(v.ReadAfter(last, page, rows));
  }
  return all;
}

// Every row of the view, read page by page backward from the last page (returned ascending).
std::vector<fw::ViewRow> pageBackward(fw::ViewManager& v, int page) {
  std::vector<fw::ViewRow> all, rows;
  EXPECT_OK(v.ReadLast(page, rows));
  while (!rows.empty()) {
    EXPECT_LE(static_cast<int>(rows.size()), page);
    all.insert(all.begin(), rows.begin(), rows.end());
    const fw::ViewRow first = rows.front();
    EXPECT_OK(v.ReadBefore(first, page, rows));
  }
  return all;
}

TEST(ViewManager, PagingCoversEveryRowOnceInBothDirectionsForTableSizesAroundThePage) {
  const int page = 5;
  for (int size : {0, 1, 4, 5, 6, 10, 11, 17}) {
    SCOPED_TRACE("size " + std::to_string(size));
    TempDir dir;
    Tables t;
    // Added out of order so that key order and insertion order differ.
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < size; ++i) expected.emplace_back(1 + i % 3, 100 - i);
    for (auto [h, n] : expected) t.add(line(h, n, "x", 0));
    std::sort(expected.begin(), expected.end());

    fw::ViewManager v;
    v.Init(t.lines, &t.lin);
    ASSERT_TRUE(v.SetOrder(K_HDRNUM));
    EXPECT_EQ(ids(pageForward(v, page)), expected);
    EXPECT_EQ(ids(pageBackward(v, page)), expected);

    std::vector<fw::ViewRow> first, last;
    ASSERT_OK(v.ReadFirst(page, first));
    ASSERT_OK(v.ReadLast(page, last));
    const size_t shown = std::min<size_t>(page, expected.size());
    using Ids = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ids(first), (Ids(expected.begin(), expected.begin() + shown)));
    EXPECT_EQ(ids(last), (Ids(expected.end() - shown, expected.end())));
  }
}

TEST(ViewManager, EqualValuesOfADupKeyAcrossPageBoundariesAreNeitherRepeatedNorSkipped) {
  TempDir dir;
  Tables t;
  // Amounts 7 (twelve times), then 3 and 9: groups of equal values longer than a page.
  for (int i = 0; i < 12; ++i) t.add(line(1, i + 1, "a", 7));
  t.add(line(2, 1, "b", 3));
  t.add(line(2, 2, "c", 9));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_AMOUNT));
  for (int page : {1, 4, 5, 13}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto fwd = pageForward(v, page);
    const auto bwd = pageBackward(v, page);
    ASSERT_EQ(fwd.size(), 14u);
    EXPECT_EQ(ids(fwd), ids(bwd));
    EXPECT_EQ(rec(fwd.front()).AMOUNT, 3);
    EXPECT_EQ(rec(fwd.back()).AMOUNT, 9);
    // Equal values keep the order in which they were added.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rec(fwd[1 + i]).NUM, i + 1);
  }
}

TEST(ViewManager, OptKeyLeavesOutBlankValuesAndIgnoresCase) {
  TempDir dir;
  Tables t;
  t.add(line(1, 1, "beta", 0));
  t.add(line(1, 2, "", 0));
  t.add(line(1, 3, "ALPHA", 0));
  t.add(line(1, 4, "Gamma", 0));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_NAME));
  const auto rows = pageForward(v, 2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(text(rec(rows[0]).NAME, 10), "ALPHA");
  EXPECT_EQ(text(rec(rows[1]).NAME, 10), "beta");
  EXPECT_EQ(text(rec(rows[2]).NAME, 10), "Gamma");
}

TEST(ViewManager, RangeLimitsKeepOnlyTheRowsOfTheRange) {
  TempDir dir;
  Tables t;
  for (int h = 1; h <= 3; ++h)
    for (int n = 1; n <= 7; ++n) t.add(line(h, n, "x", 0));
  std::uint16_t parentHdr = 2;  // a parent record's field, as a range by relation reads it

  struct Case {
    const char* name;
    bool byRelation;
    int hdr;
  };
  for (const Case& c : {Case{"fixed", false, 2}, Case{"relation", true, 2},
                        Case{"relation moved", true, 3}, Case{"empty range", true, 9}}) {
    SCOPED_TRACE(c.name);
    fw::ViewManager v;
    v.Init(t.lines, &t.lin);
    ASSERT_TRUE(v.SetOrder(K_HDRNUM));
    const std::uint16_t value = static_cast<std::uint16_t>(c.hdr);
    parentHdr = value;
    ASSERT_TRUE(c.byRelation ? v.AddRangeByRelation(L_HDR, &parentHdr)
                             : v.AddRangeValue(L_HDR, &value));
    std::vector<std::pair<int, int>> expected;
    if (c.hdr <= 3)
      for (int n = 1; n <= 7; ++n) expected.emplace_back(c.hdr, n);
    EXPECT_EQ(ids(pageForward(v, 3)), expected);
    EXPECT_EQ(ids(pageBackward(v, 3)), expected);
    std::vector<fw::ViewRow> rows;
    Line from = line(0, 5, "", 0);
    ASSERT_OK(v.ReadFrom(&from, 10, rows));
    if (c.hdr <= 3) {
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rec(rows[0]).HDR, c.hdr);
      EXPECT_EQ(rec(rows[0]).NUM, 5);
    } else {
      EXPECT_TRUE(rows.empty());
    }
  }
}

TEST(ViewManager, RangeOnlyAcceptsTheLeadingComponentsInOrder) {
  TempDir dir;
  Tables t;
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  const std::uint16_t one = 1;
  EXPECT_FALSE(v.AddRangeValue(L_NUM, &one));  // the second component before the first
  EXPECT_TRUE(v.AddRangeValue(L_HDR, &one));
  EXPECT_TRUE(v.AddRangeValue(L_NUM, &one));
  EXPECT_FALSE(v.AddRangeValue(L_NAME, &one));  // not a component at all
}

TEST(ViewManager, OuterJoinKeepsARowWhoseJoinedRecordIsMissingAndInnerJoinDropsIt) {
  TempDir dir;
  Tables t;
  t.addArticle(10, "Ten");
  t.addArticle(30, "Thirty");
  t.add(line(1, 1, "a", 0, 10));
  t.add(line(1, 2, "b", 0, 20));  // article 20 does not exist
  t.add(line(1, 3, "c", 0, 30));
  for (bool inner : {false, true}) {
    SCOPED_TRACE(inner ? "inner" : "outer");
    fw::ViewManager v;
    v.Init(t.lines, &t.lin);
    ASSERT_EQ(v.AddJoin(0, t.articles, &t.art, 0, inner), 1);
    ASSERT_TRUE(v.AddJoinLink(L_ART, 0));
    ASSERT_TRUE(v.SetOrder(K_HDRNUM));
    std::vector<fw::ViewRow> rows;
    ASSERT_OK(v.ReadFirst(10, rows));
    ASSERT_EQ(rows.size(), inner ? 2u : 3u);
    std::vector<std::string> descs;
    for (const auto& r : rows) {
      const auto& a = *reinterpret_cast<const Article*>(r.records[1].data());
      descs.push_back(std::to_string(a.ID) + ":" + text(a.DESC, 12));
    }
    if (inner)
      EXPECT_EQ(descs, (std::vector<std::string>{"10:Ten", "30:Thirty"}));
    else
      EXPECT_EQ(descs, (std::vector<std::string>{"10:Ten", "0:", "30:Thirty"}));
  }
}

// A page's joined records are read a joined table at a time for all its rows: one read per
// store::File::kFetchChunk rows when the links give the whole key, a lookup per row when they
// give only leading components. Over more rows than one read takes, with joined records missing,
// every row must get what its own lookup gives: an outer join a cleared record, an inner join
// leaves the row out, a join from a joined table uses that table's record of the row, and the
// filter sees the row's own records in the buffers. On table files and on a server.
TEST(ViewManager, JoinsOfAPageGiveEveryRowWhatItsOwnLookupGives) {
  const int lines = 2 * store::File::kFetchChunk + 9;
  const std::uint16_t two = 2;
  for (bool server : {false, true}) {
    SCOPED_TRACE(server ? "server" : "table files");
    TempDir dir;
    std::optional<store_test::ServerDataSet> data_set;
    if (server) {
      data_set.emplace("fw_view_joins");
      if (!data_set->ok()) {
        std::cout << "server part skipped: " << data_set->why() << "\n";
        continue;
      }
    }
    Tables t;
    Article again{};  // the article once more, joined from the article (a join of a join)
    store::File articles_again(articlesDef(), &again);
    ASSERT_OK(articles_again.open());
    Line first{};  // the first line of the header numbered as the line's article
    store::File lines_again(linesDef(), &first);
    ASSERT_OK(lines_again.open());
    const std::set<int> articles = {1, 2, 3, 5};
    for (int id : articles) t.addArticle(id, "art " + std::to_string(id));
    // Line n has article n % 7: 0 is blank (no article at all), 4 and 6 do not exist. Headers 1
    // and 3 have a line each, so articles 1 to 3 have a header's first line.
    for (int n = lines; n >= 1; --n) t.add(line(2, n, "x", n, n % 7));
    t.add(line(1, 4, "one", 0, 1));
    t.add(line(3, 9, "three", 0, 1));
    const auto firstLine = [](int art) { return art == 1 ? 4 : art == 2 ? 1 : art == 3 ? 9 : 0; };

    struct Case {
      const char* name;
      bool inner, filter;
    };
    for (const Case& c : {Case{"outer", false, false}, Case{"inner", true, false},
                          Case{"outer, filtered", false, true},
                          Case{"inner, filtered", true, true}}) {
      SCOPED_TRACE(c.name);
      fw::ViewManager v;
      v.Init(t.lines, &t.lin);
      ASSERT_EQ(v.AddJoin(0, t.articles, &t.art, 0, c.inner), 1);
      ASSERT_TRUE(v.AddJoinLink(L_ART, 0));
      ASSERT_EQ(v.AddJoin(1, articles_again, &again, 0), 2);
      ASSERT_TRUE(v.AddJoinLink(0, 0));
      ASSERT_EQ(v.AddJoin(0, lines_again, &first, K_HDRNUM), 3);
      ASSERT_TRUE(v.AddJoinLink(L_ART, L_HDR));  // the leading component only
      ASSERT_TRUE(v.SetOrder(K_HDRNUM));
      ASSERT_TRUE(v.AddRangeValue(L_HDR, &two));
      // The filter reads the joined article, and the line to check that both are the row's.
      int filtered = 0;
      if (c.filter)
        v.Filter = [&] {
          EXPECT_EQ(t.art.ID, articles.count(t.lin.ART) ? t.lin.ART : 0) << t.lin.NUM;
          ++filtered;
          return text(t.art.DESC, 12) != "art 3";
        };
      // Line number, article and its description, the article again, the header's first line.
      const auto describe = [](const std::vector<fw::ViewRow>& rows) {
        std::vector<std::string> out;
        for (const fw::ViewRow& r : rows) {
          const auto& a = *reinterpret_cast<const Article*>(r.records[1].data());
          const auto& b = *reinterpret_cast<const Article*>(r.records[2].data());
          const auto& l = *reinterpret_cast<const Line*>(r.records[3].data());
          out.push_back(std::to_string(rec(r).NUM) + " " + std::to_string(a.ID) + ":" +
                        text(a.DESC, 12) + " " + std::to_string(b.ID) + " " +
                        std::to_string(l.HDR) + "/" + std::to_string(l.NUM));
        }
        return out;
      };
      std::vector<std::string> expected;
      for (int n = 1; n <= lines; ++n) {
        const int art = n % 7;
        const bool found = articles.count(art) > 0;
        if ((c.inner && !found) || (c.filter && art == 3)) continue;
        const int id = found ? art : 0;
        const int hdr = firstLine(art) ? art : 0;
        expected.push_back(std::to_string(n) + " " + std::to_string(id) + ":" +
                           (found ? "art " + std::to_string(art) : "") + " " +
                           std::to_string(id) + " " + std::to_string(hdr) + "/" +
                           std::to_string(firstLine(art)));
      }
      for (int page : {7, store::File::kFetchChunk + 1, lines + 5}) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(describe(pageForward(v, page)), expected);
        EXPECT_EQ(describe(pageBackward(v, page)), expected);
      }
      if (c.filter) {
        EXPECT_GT(filtered, 0);
      }
      // A page filled before the range ends leaves its last row in the buffers.
      const int full = std::min(store::File::kFetchChunk + 3, static_cast<int>(expected.size()) - 1);
      std::vector<fw::ViewRow> rows;
      ASSERT_OK(v.ReadFirst(full, rows));
      ASSERT_EQ(rows.size(), static_cast<size_t>(full));
      const fw::ViewRow held = v.Current();
      for (int table = 0; table < v.Tables(); ++table)
        EXPECT_EQ(held.records[table], rows.back().records[table]) << "table " << table;
    }
  }
}

TEST(ViewManager, RegetLoadsEveryTableBufferAndRefusesARowOutsideTheRange) {
  TempDir dir;
  Tables t;
  t.addArticle(10, "Ten");
  t.add(line(1, 1, "a", 5, 10));
  t.add(line(2, 1, "b", 6, 10));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  v.AddJoin(0, t.articles, &t.art, 0);
  v.AddJoinLink(L_ART, 0);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  std::vector<fw::ViewRow> rows;
  ASSERT_OK(v.ReadFirst(10, rows));
  ASSERT_EQ(rows.size(), 2u);
  t.lin = line(0, 0, "", 0);
  std::memset(&t.art, 0, sizeof t.art);
  ASSERT_OK(v.Reget(rows[0].position));
  EXPECT_EQ(t.lin.AMOUNT, 5);
  EXPECT_EQ(text(t.art.DESC, 12), "Ten");

  const std::uint16_t two = 2;
  ASSERT_TRUE(v.AddRangeValue(L_HDR, &two));
  EXPECT_EQ(v.Reget(rows[0].position).code, store::RecordNotFound);
  EXPECT_OK(v.Reget(rows[1].position));
}

TEST(ViewManager, ReadingOnFromADeletedRowNeitherRepeatsNorSkips) {
  TempDir dir;
  Tables t;
  for (int n = 1; n <= 9; ++n) t.add(line(1, n, "x", 0));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  std::vector<fw::ViewRow> page, next, prev;
  ASSERT_OK(v.ReadFirst(3, page));  // 1 2 3
  // Another File (as another thread would) deletes the last and first rows of the page.
  Line other{};
  store::File f2(linesDef(), &other);
  ASSERT_OK(f2.open());
  for (int n : {3, 1}) {
    other = line(1, n, "", 0);
    ASSERT_OK(f2.fetch(K_HDRNUM));
    ASSERT_OK(f2.erase());
  }
  ASSERT_OK(v.ReadAfter(page.back(), 3, next));
  EXPECT_EQ(ids(next), (std::vector<std::pair<int, int>>{{1, 4}, {1, 5}, {1, 6}}));
  ASSERT_OK(v.ReadAt(page.back(), 2, next));  // the anchor is gone: the row after it
  EXPECT_EQ(ids(next), (std::vector<std::pair<int, int>>{{1, 4}, {1, 5}}));
  ASSERT_OK(v.ReadBefore(page.front(), 3, prev));
  EXPECT_TRUE(prev.empty());
}

TEST(ViewManager, ARecordAddedByAnotherThreadShowsAtTheNextRead) {
  TempDir dir;
  Tables t;
  for (int n = 1; n <= 4; n += 2) t.add(line(1, n, "x", 0));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  std::vector<fw::ViewRow> rows;
  ASSERT_OK(v.ReadFirst(10, rows));
  ASSERT_EQ(rows.size(), 2u);
  std::thread writer([] {
    Line l{};
    store::File f(linesDef(), &l);
    ASSERT_OK(f.open());
    l = line(1, 2, "new", 0);
    ASSERT_OK(f.add());
    f.close();
  });
  writer.join();
  ASSERT_OK(v.ReadFirst(10, rows));
  EXPECT_EQ(ids(rows), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));
}

TEST(ViewManager, FilterDropsRowsWithoutShorteningThePage) {
  TempDir dir;
  Tables t;
  for (int n = 1; n <= 12; ++n) t.add(line(1, n, "x", n));
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  v.Filter = [&] { return t.lin.AMOUNT % 3 == 0; };
  std::vector<fw::ViewRow> rows;
  ASSERT_OK(v.ReadFirst(3, rows));
  EXPECT_EQ(ids(rows), (std::vector<std::pair<int, int>>{{1, 3}, {1, 6}, {1, 9}}));
  ASSERT_OK(v.ReadLast(2, rows));
  EXPECT_EQ(ids(rows), (std::vector<std::pair<int, int>>{{1, 9}, {1, 12}}));
}

// The view of header 2's lines in number order, each with its article (outer join).
void viewLinesOfHeaderTwo(fw::ViewManager& v, Tables& t) {
  v.Init(t.lines, &t.lin);
  v.AddJoin(0, t.articles, &t.art, 0);
  v.AddJoinLink(L_ART, 0);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  const std::uint16_t two = 2;
  ASSERT_TRUE(v.AddRangeValue(L_HDR, &two));
}

TEST(ViewManager, ReadingThroughVisitsEveryRowOfTheRangeOnceWithItsJoinedRecord) {
  TempDir dir;
  Tables t;
  t.addArticle(1, "one");
  for (int n = 1; n <= 7; ++n) t.add(line(2, n, "x", n * 10, n % 2));  // odd lines have article 1
  t.add(line(1, 1, "other", 1000));
  fw::ViewManager v;
  ASSERT_NO_FATAL_FAILURE(viewLinesOfHeaderTwo(v, t));
  for (int pass = 0; pass < 2; ++pass) {  // Reset starts again from the first row
    v.Reset();
    int sum = 0, withArticle = 0, rows = 0;
    store::Status s;
    while ((s = v.Next()).ok()) {
      ++rows;
      sum += t.lin.AMOUNT;
      if (text(t.art.DESC, 12) == "one") ++withArticle;
      EXPECT_EQ(v.Current().position, t.lines.position());
    }
    EXPECT_EQ(s.code, store::RecordNotAvailable);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(sum, 280);
    EXPECT_EQ(withArticle, 4);
  }
}

// Read through by pages: rows across several pages, each once and in order, only the range's;
// joined records looked up or not as asked (a filter gets them anyway); a visit that says stop
// ends the read.
TEST(ViewManager, ReadingThroughByPagesVisitsEveryRowOnceAndLooksJoinsUpOnlyWhenAsked) {
  TempDir dir;
  Tables t;
  t.addArticle(1, "one");
  const int lines = 2 * fw::ViewManager::kReadThroughPage + 3;
  for (int n = lines; n >= 1; --n) t.add(line(2, n, "x", n, n % 2));  // odd lines: article 1
  t.add(line(1, 1, "before", 1000));
  t.add(line(3, 1, "after", 1000));
  fw::ViewManager v;
  ASSERT_NO_FATAL_FAILURE(viewLinesOfHeaderTwo(v, t));

  struct Case {
    const char* name;
    fw::ViewManager::Joined joined;
    bool filter;  // only even amounts
    int rows, with_article;
  };
  const int evens = lines / 2;
  for (const Case& c : {Case{"joins read", fw::ViewManager::Joined::Read, false, lines, lines / 2 + 1},
                        Case{"joins skipped", fw::ViewManager::Joined::Skipped, false, lines, 0},
                        Case{"filtered", fw::ViewManager::Joined::Skipped, true, evens, 0}}) {
    SCOPED_TRACE(c.name);
    v.Filter = nullptr;
    if (c.filter) v.Filter = [&] { return t.lin.AMOUNT % 2 == 0; };
    setText(t.art.DESC, 12, "stale");
    int rows = 0, with_article = 0, last = 0;
    ASSERT_OK(v.ReadThrough(c.joined, [&](const fw::ViewRow& row) {
      EXPECT_EQ(rec(row).NUM, t.lin.NUM);  // the row is in the buffer
      EXPECT_GT(t.lin.NUM, last);
      last = t.lin.NUM;
      ++rows;
      if (text(t.art.DESC, 12) == "one") ++with_article;
      return true;
    }));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(with_article, c.with_article);
    EXPECT_EQ(last, c.filter ? lines - 1 : lines);
  }
  v.Filter = nullptr;
  int seen = 0;
  ASSERT_OK(v.ReadThrough(fw::ViewManager::Joined::Read, [&](const fw::ViewRow&) {
    return ++seen < fw::ViewManager::kReadThroughPage + 1;
  }));
  EXPECT_EQ(seen, fw::ViewManager::kReadThroughPage + 1);
  // Joins are read again by every other read.
  std::vector<fw::ViewRow> rows;
  ASSERT_OK(v.ReadFirst(1, rows));
  EXPECT_EQ(text(t.art.DESC, 12), "one");
}

TEST(ViewManager, PrimeRecordClearsBuffersPutsTheRangeValueAndPrimesThePrimary) {
  TempDir dir;
  Tables t;
  fw::ViewManager v;
  v.Init(t.lines, &t.lin);
  v.AddJoin(0, t.articles, &t.art, 0);
  v.AddJoinLink(L_ART, 0);
  ASSERT_TRUE(v.SetOrder(K_HDRNUM));
  std::uint16_t parent = 42;
  ASSERT_TRUE(v.AddRangeByRelation(L_HDR, &parent));
  t.lin = line(7, 7, "old", 99, 5);
  t.art.ID = 5;
  setText(t.art.DESC, 12, "old");
  int primed = 0;
  v.PrimePrimary = [&] {
    ++primed;
    EXPECT_EQ(t.lin.HDR, 42);  // the range value is in place before numbering
    t.lin.NUM = 1;
    return 0;
  };
  EXPECT_EQ(v.PrimeRecord(), 0);
  EXPECT_EQ(primed, 1);
  EXPECT_EQ(t.lin.HDR, 42);
  EXPECT_EQ(t.lin.NUM, 1);
  EXPECT_EQ(t.lin.AMOUNT, 0);
  EXPECT_EQ(std::string(t.lin.NAME, 10), std::string(10, ' '));
  EXPECT_EQ(t.art.ID, 0);
  EXPECT_EQ(std::string(t.art.DESC, 12), std::string(12, ' '));
  v.PrimePrimary = [] { return 35; };
  EXPECT_EQ(v.PrimeRecord(), 35);
}

}  // namespace

// The list a Qt developer would write for a product catalogue (header only, for the benchmarks):
// a QSqlTableModel over an SQLite table of products, shown in a QTableView with sorting by a
// click on a column's header, the view's own keys (Page Down, Ctrl+End, Ctrl+Home) and its
// keyboard search (a typed letter finds the next row whose cell in the current column begins with
// it). It stands beside the programs' own lists in their benchmarks, doing the same actions over
// the same rows.
//
// The table (products 1..n, descriptions beginning with every letter in turn, an index on the
// description as on the programs' description key) is made once per size in the given file and
// kept for later runs. GUI thread only; the failures of make() and open() are false.
#pragma once

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QVariant>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

class QtSqlList {
 public:
  static constexpr int kColumnId = 0;
  static constexpr int kColumnDescription = 2;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  explicit QtSqlList(std::string file) : file_(std::move(file)), connection_("bench-" + file_) {}
  ~QtSqlList() {
    close();
    {
      QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connection_), false);
      if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromStdString(connection_));
  }
  QtSqlList(const QtSqlList&) = delete;
  QtSqlList& operator=(const QtSqlList&) = delete;

  // Makes the table with products 1..n unless the file already holds n of them.
  bool make(int n) {
    QSqlDatabase db = database();
    if (!db.open()) return false;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT count(*) FROM productos")) && q.next() &&
        q.value(0).toInt() == n)
      return true;
    q.finish();
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS productos")) ||
        !q.exec(QStringLiteral(
            "CREATE TABLE productos (idproducto INTEGER PRIMARY KEY, enavases TEXT, "
            "descrpcion TEXT, marca TEXT, pecio_unitarios NUMERIC, existencia NUMERIC, "
            "reoden INTEGER)")) ||
        !q.exec(QStringLiteral("CREATE INDEX productos_descrpcion ON productos (descrpcion)")))
      return false;
    if (!db.transaction()) return false;
    QSqlQuery add(db);
    add.prepare(QStringLiteral("INSERT INTO productos VALUES (?, 'Caja', ?, 'Marca', ?, ?, ?)"));
    for (int i = 1; i <= n; ++i) {
      char text[51];
      std::snprintf(text, sizeof text, "%croducto numero %07d", 'A' + (i * 7) % 26, i);
      add.bindValue(0, i);
      add.bindValue(1, QString::fromLatin1(text));
      add.bindValue(2, (i % 100000) / 100.0);
      add.bindValue(3, i % 1000);
      add.bindValue(4, i % 50);
      if (!add.exec()) return false;
    }
    return db.commit();
  }

  // Opens the list at its first row, sorted by the product number, shown and with the keys.
  bool open() {
    close();
    model_ = std::make_unique<QSqlTableModel>(nullptr, database());
    model_->setTable(QStringLiteral("productos"));
    view_ = std::make_unique<QTableView>();
    view_->setModel(model_.get());
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setSortIndicator(kColumnId, Qt::AscendingOrder);
    view_->setSortingEnabled(true);  // selects the rows, sorted
    view_->resize(kWidth, kHeight);
    view_->show();
    view_->activateWindow();
    view_->setFocus();
    view_->setCurrentIndex(model_->index(0, kColumnId));
    return model_->lastError().type() == QSqlError::NoError && model_->rowCount() > 0;
  }
  void close() {
    view_.reset();
    model_.reset();
  }

  QTableView* view() const { return view_.get(); }
  // Centre of a column's header, where a click sorts by it.
  QPoint headerCentre(int column) const {
    QHeaderView* h = view_->horizontalHeader();
    return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                  h->height() / 2);
  }
  int visibleRows() const {
    const int row_height = view_->rowHeight(0);
    return row_height > 0 ? view_->viewport()->height() / row_height : 0;
  }

 private:
  QSqlDatabase database() const {
    const QString name = QString::fromStdString(connection_);
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QString::fromStdString(file_));
    return db;
  }

  std::string file_;
  std::string connection_;
  std::unique_ptr<QSqlTableModel> model_;
  std::unique_ptr<QTableView> view_;
};

}  // namespace bench

#pragma once

#include "catalogue/schema/cataloguequery.h"

#include <QObject>
#include <QStringList>
#include <optional>

class QWidget;

namespace db {
class DataControl;
class Recordset;
} // namespace db

namespace catalogue {

// The entries the program shows: the query in force and the record source that runs it, with
// its current entry. The main window owns it; every window that searches, orders or reads the
// entries shown holds a reference to it.
class CatalogueSession : public QObject
{
    Q_OBJECT

public:
    // A query the store cannot run is reported over window.
    explicit CatalogueSession(QWidget &window);

    // The record source the boxes, the grid and the thumbnails are bound to.
    db::DataControl &records() const { return *Data1; }
    // Null before the catalogue is read.
    db::Recordset *recordset() const;
    qint64 total() const;
    // The columns of the catalogue's table.
    QStringList columns() const;

    // The query in force; none while the whole table is shown as it stands.
    const std::optional<CatalogueQuery> &query() const { return query_; }

    // Makes the query the record source and runs it; a store error goes to the caller.
    void show(const CatalogueQuery &query);
    // Stores what was typed, then runs the query. When the store cannot run it the user is
    // told, the query before it comes back, and the result is false.
    bool run(const CatalogueQuery &query);

signals:
    void currentEntryChanged();

private:
    QWidget &window_;
    db::DataControl *Data1;
    std::optional<CatalogueQuery> query_; // none while the whole table is shown as it stands
};

} // namespace catalogue

#pragma once

#include "platform/db/select.h"
#include "reportlayout.h"
#include "selectionformula.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
class Recordset;
} // namespace db

namespace report {

// A template run over a catalogue file: the selected entries in the template's order, cut
// into pages. Only where each page starts is kept; a page's entries are read when it is
// painted, so memory does not grow with the page count. Used by one thread at a time.
class ReportDocument
{
public:
    // progress(done, total); a set cancel flag stops prepare() early.
    using Progress = std::function<void(qint64, qint64)>;

    ReportDocument(QString databasePath, ReportLayout layout, SelectionFormula formula);
    ~ReportDocument();

    // Opens the catalogue and checks the template's and the formula's names against its
    // table. Errors: ReportError (OtherError) naming what is wrong.
    void open();
    // Selects and paginates; false when cancelled. Called after open(). firstPage, when
    // given, runs on the same thread as soon as page 1 is laid out, before the rest is.
    bool prepare(const std::atomic_bool &cancel, const Progress &progress = {},
                 const std::function<void()> &firstPage = {});

    int pageCount() const { return int(pageStarts_.size()); }
    qint64 entryCount() const { return qint64(selected_.size()); }
    const ReportLayout &layout() const { return layout_; }

    // Page number is 1-based; the painter works in points.
    void paintPage(QPainter &painter, int number);
    // The printed lines of a page, read from the catalogue now.
    std::vector<LineRow> pageLines(int number) const;

private:
    struct PageStart
    {
        qint64 entry;
        int line;
    };

    void checkNames(const QStringList &columns) const;
    db::Select rowSelect() const;
    void select(const std::atomic_bool &cancel, const Progress &progress);
    bool paginate(const std::atomic_bool &cancel, const Progress &progress,
                  const std::function<void()> &firstPage);
    std::vector<LineRow> entryLines(qint64 entry) const;

    QString databasePath_;
    ReportLayout layout_;
    SelectionFormula formula_;
    std::shared_ptr<db::Database> database_;
    std::unique_ptr<db::Recordset> rows_;
    std::vector<qint64> selected_; // recordset positions of the selected entries
    std::vector<PageStart> pageStarts_;
    bool paginated_ = false; // the page total is known
};

} // namespace report

#pragma once

#include "select.h"
#include "sortkeys.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Recordset;
class Statement;

class Database
{
public:
    explicit Database(std::shared_ptr<Connection> connection);
    ~Database();

    QString name() const;
    bool isOpen() const;
    // Opened for reading only: asked for, or the file or its medium cannot be written.
    bool isReadOnly() const;

    // Runs one statement with its ? placeholders bound to params.
    void execute(const QString &sql, const QVariantList &params = {});
    // A text column that compares ignoring letter case, like every other one of ours.
    void addTextColumn(const QString &table, const QString &column, int length);

    // A key set over the select, or its rows held whole as a snapshot; the first row is
    // current.
    std::unique_ptr<Recordset> openRecordset(const Select &select,
                                             RecordsetType type = RecordsetType::Dynaset);
    // Opens key sets over these selects ahead of their use (on a worker, while the window
    // waits anyway); openRecordset hands each out once, while nothing in the file has changed
    // since, and opens afresh otherwise. A select that fails is not kept: its later opening
    // reports the failure. Not to be called while another thread uses the database.
    void prepareRecordsets(const std::vector<Select> &selects);
    // A table by its name, as a key set (unless a snapshot is asked for), or the rows of any
    // other statement, held whole as a snapshot.
    std::unique_ptr<Recordset> openRecordset(const QString &source,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const QVariantList &params = {});

    // The row ids of the select's rows, in its order, from the key set the store makes for it.
    std::vector<qint64> rowIds(const Select &select);

    // Runs a select once from its first row to its last, handing each row to take until it
    // returns false. No key set and no rows are kept: for one pass over many rows.
    void scan(const QString &select, const std::function<bool(const Statement &row)> &take,
              const QVariantList &params = {});

    // Runs select, whose "%1" stands for a list of ? marks (as in "where rowid in (%1)"),
    // over the ids in batches the engine can bind, handing every row to take.
    void scanIds(const QString &select, const std::vector<qint64> &ids,
                 const std::function<void(const Statement &row)> &take);
    // Calls onProgress about every `instructions` engine steps of whatever runs meanwhile
    // (a long CREATE INDEX included), on the thread that runs it; an empty one removes it.
    void setProgressHandler(int instructions, std::function<void()> onProgress);

    // Keeps these keys of text columns beside the table, so that orders and lookups by them
    // are read from plain binary indexes (see sortkeys.h). Reports progress only when every
    // row has to be keyed.
    void ensureSortKeys(const QString &table, const sortkeys::Keys &keys,
                        const sortkeys::Progress &progress = {});

    // See sortkeys::keyedOneByOne.
    qint64 keyedOneByOne(const QString &table) const;
    void restartKeyedOneByOne(const QString &table);

    QStringList tableNames() const;
    QStringList fieldNames(const QString &table) const;

    // The number the file keeps for its owner (the engine's user_version); 0 until one is set.
    int userVersion() const;
    // Part of the transaction in force, if any.
    void setUserVersion(int version);

    void beginTrans();
    void commitTrans();
    void rollback();

    void close();

private:
    struct Prepared;
    std::unique_ptr<Recordset> takePrepared(const Select &select);

    std::shared_ptr<Connection> connection_;
    std::function<void()> onProgress_;
    std::vector<Prepared> prepared_; // in the order they were asked for
};

} // namespace db

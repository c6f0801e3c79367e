#pragma once

#include "catalogue/schema/entrychange.h"
#include "platform/db/dberror.h"

#include <QFutureWatcher>
#include <QObject>

namespace catalogue {

// Every change of the catalogue's entries made in this run, to be undone and redone in turn,
// each as one transaction on a worker over a connection of its own. The record source's
// writes are recorded around each write; a bulk write records its changes whole. An entry
// another program changed since is left as it is.
class EntryHistory : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        bool undone = false; // else redone
        quint64 step = 0;
        EntryChanges applied;
        std::vector<qint64> skipped;      // changed by another program since
        std::optional<db::DbError> error; // nothing changed; the step can be tried again
    };

    explicit EntryHistory(QObject *parent = nullptr);
    ~EntryHistory() override;

    // Around one write of one entry through the record source: before it with the entry's
    // row id (none for an entry being added), after it with the row id written.
    void beforeWrite(db::Database &database, std::optional<qint64> rowId);
    void afterWrite(db::Database &database, qint64 rowId);
    // A step of its own; its number, or 0 when it changed nothing and is not kept.
    quint64 record(EntryChanges changes);

    bool busy() const { return run_.isRunning(); }
    bool canUndo() const { return !busy() && !done_.empty(); }
    bool canRedo() const { return !busy() && !undone_.empty(); }
    // The step Undo takes back next; 0 when there is none.
    quint64 newestStep() const { return done_.empty() ? 0 : done_.back().id; }
    void undo(const QString &databasePath);
    void redo(const QString &databasePath);

signals:
    // What can be undone or redone may differ.
    void changed();
    void finished(const catalogue::EntryHistory::Outcome &outcome);
    // Entries stored anew, by a write or by an undo or redo; entries removed are not among them.
    void entriesStored(const std::vector<qint64> &rowIds);

private:
    struct Step
    {
        quint64 id = 0;
        EntryChanges changes;
    };
    struct Result
    {
        Replay replay;
        std::optional<db::DbError> error;
    };

    void launch(bool undoing, const QString &databasePath);
    void done();
    void tellStored(const EntryChanges &changes, bool undone);

    std::vector<Step> done_;   // the newest last
    std::vector<Step> undone_; // the one Redo does next last
    Step running_;
    bool undoing_ = false;
    bool recordedMeanwhile_ = false;
    quint64 lastId_ = 0;
    std::optional<EntryChange> writing_; // the entry being written, as it was
    QFutureWatcher<Result> run_;
};

} // namespace catalogue

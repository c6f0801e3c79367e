#pragma once

#include "platform/db/recordset.h"
#include "platform/db/recordsource.h"

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

namespace db {

class Database;

// A database file, a record source over it, and the text boxes bound to the source's
// columns. Bound boxes show the current row; what was typed or set into them is written
// back when the current row moves, on refresh, or when updateRecord() is called.
class DataControl : public QObject, public RecordSource, private RecordsetListener
{
    Q_OBJECT

public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    void setDatabaseName(const QString &path);
    QString databaseName() const override { return databaseName_; }
    void setRecordSource(Select source) override;
    const Select &recordSource() const override { return recordSource_; }

    void refresh() override;
    Recordset *recordset() const override { return recordset_.get(); }
    std::shared_ptr<Database> database() const override { return database_; }
    // The database of databaseName, opened now unless it is open already.
    std::shared_ptr<Database> openDatabase();
    // Releases the recordset and the connection.
    void closeDatabase();

    void bind(QLineEdit *box, const QString &column);
    void bind(QPlainTextEdit *box, const QString &column);
    // A bound box that is not editable stays read-only even where the source could store it
    // (a view that only shows the entry); a box stays read-only anyway where nothing typed
    // could be stored.
    void setEditable(QWidget *box, bool editable);
    bool hasPendingEdits() const;
    // Writes the bound boxes into the current or pending new row.
    void updateRecord();
    void storePendingEdits() override { writeBack(false); }

    // For views: makes a row current, reporting a failure (a write-back refused) through
    // moveFailed.
    // Ignored while rows are being inserted or removed: the views' own adjustments then
    // must not move the set.
    void moveToRow(qint64 position);

    bool isUpdatable() const override;
    // True while the bound boxes are filled for the current row: a box's change handler can
    // tell a row being shown from a change of its own, and judge the row once it is whole,
    // at currentRowChanged.
    bool isShowingRow() const { return showingRow_; }

signals:
    void recordsetReplaced();
    void currentRowChanged();
    void rowAboutToBeInserted(qint64 position);
    void rowInserted(qint64 position);
    void rowAboutToBeRemoved(qint64 position);
    void rowRemoved(qint64 position);
    void rowChanged(qint64 position);
    // Around each write of a row through the record source: before it with the row's key
    // (none for a row being added), after it with the key written or removed.
    void rowAboutToBeWritten(std::optional<db::Bookmark> key);
    void rowWritten(db::Bookmark key);
    void moveFailed(int number, const QString &description);

private:
    struct Binding
    {
        QPointer<QLineEdit> line;
        QPointer<QPlainTextEdit> plain;
        QString column;
        QString shown;
        bool editable = true;

        QString text() const;
        void setText(const QString &text);
        bool isAlive() const { return line || plain; }
        void setReadOnly(bool readOnly);
    };

    void recordsetLeavingRow() override;
    void recordsetMoved() override;
    void recordsetRowAboutToBeInserted(qint64 position) override;
    void recordsetRowInserted(qint64 position) override;
    void recordsetRowAboutToBeRemoved(qint64 position) override;
    void recordsetRowRemoved(qint64 position) override;
    void recordsetRowChanged(qint64 position) override;
    void recordsetWriting(std::optional<Bookmark> key) override;
    void recordsetWritten(Bookmark key) override;

    bool hasRow() const;
    void showCurrentRow();
    void writeBack(bool evenIfUnchanged);

    QString databaseName_;
    Select recordSource_;
    std::shared_ptr<Database> database_;
    std::unique_ptr<Recordset> recordset_;
    std::vector<Binding> bindings_;
    bool writing_ = false;
    bool showingRow_ = false;
    bool changingRows_ = false;
};

} // namespace db

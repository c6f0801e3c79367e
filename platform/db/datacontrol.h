#pragma once

#include "recordset.h"

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace db {

class Database;
class DbError;

// A database file, a record source over it, and the text boxes bound to the source's
// columns. Bound boxes show the current row; what was typed or set into them is written
// back when the current row moves, on refresh, or when updateRecord() is called.
class DataControl : public QObject, private RecordsetListener
{
    Q_OBJECT

public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    void setDatabaseName(const QString &path);
    QString databaseName() const { return databaseName_; }
    // params bind the source's ? placeholders.
    void setRecordSource(const QString &source, const QVariantList &params = {});
    QString recordSource() const { return recordSource_; }

    // Writes back pending edits, runs the source again and makes its first row current.
    void refresh();
    Recordset *recordset() const { return recordset_.get(); }
    std::shared_ptr<Database> database() const { return database_; }
    // Releases the recordset and the connection.
    void closeDatabase();

    void bind(QLineEdit *box, const QString &column);
    void bind(QPlainTextEdit *box, const QString &column);
    bool hasPendingEdits() const;
    // Writes the bound boxes into the current or pending new row.
    void updateRecord();

    // For views: makes a row current, reporting a failed write-back through writeFailed.
    void moveToRow(qint64 position);

signals:
    void recordsetReplaced();
    void currentRowChanged();
    void rowInserted(qint64 position);
    void rowRemoved(qint64 position);
    void rowChanged(qint64 position);
    void writeFailed(int number, const QString &description);

private:
    struct Binding
    {
        QPointer<QLineEdit> line;
        QPointer<QPlainTextEdit> plain;
        QString column;
        QString shown;

        QString text() const;
        void setText(const QString &text);
        bool isAlive() const { return line || plain; }
    };

    void recordsetLeavingRow() override;
    void recordsetMoved() override;
    void recordsetRowInserted(qint64 position) override;
    void recordsetRowRemoved(qint64 position) override;
    void recordsetRowChanged(qint64 position) override;

    void showCurrentRow();
    void writeBack(bool evenIfUnchanged);

    QString databaseName_;
    QString recordSource_;
    QVariantList params_;
    std::shared_ptr<Database> database_;
    std::unique_ptr<Recordset> recordset_;
    std::vector<Binding> bindings_;
    bool writing_ = false;
};

} // namespace db

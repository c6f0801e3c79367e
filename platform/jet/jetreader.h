#pragma once

#include "jetrows.h"

#include <QStringList>
#include <memory>

namespace jet {

// Reads an Access/Jet (Jet 3, Jet 4) or ACE file through mdbtools, never writing to it.
// Every value comes back as text (memo and Jet 3 code-page text included; numbers, dates and
// Replication IDs as jetFixedValueText writes them), a bool for a yes/no column, or a null
// QVariant where the row's null mask says NULL, so a stored empty text and NULL stay apart.
// Binary and OLE Object values hold no text: each that is not empty comes back null and
// named as damage.
//
// libmdb trusts the file: a damaged one can make it loop or crash. Only the reader program
// (jetread/) uses this class; the importer talks to that program (JetReaderProcess).
class JetReader
{
public:
    // Errors: 3024 when the file is missing, 3343 when mdbtools cannot read it.
    explicit JetReader(const QString &path);
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    // "JET3", "JET4" or "ACE" followed by the Access version.
    QString formatName() const;

    // The user tables, with their stored spelling.
    QStringList tableNames() const;

    // How many bytes the file's last page lacks: more than 0 when the file is cut.
    qint64 missingBytes() const;

    // Error 3078 for a name that is not one of tableNames() exactly.
    QStringList columnNames(const QString &table) const;
    JetTableHeader header(const QString &table) const;

    // The number of rows the table's definition records.
    qint64 rowCount(const QString &table) const;

    // Hands every row to onRow in the file's order, one value per column, with the values
    // that could not be read whole (a memo shorter than its declared length, a row on a page
    // the file's end cuts off); returns the number of rows read.
    qint64 readRows(const QString &table, const JetRowHandler &onRow) const;

private:
    struct File;
    std::unique_ptr<File> file_;
};

} // namespace jet

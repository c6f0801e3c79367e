#pragma once

#include "select.h"

#include <QString>
#include <memory>

namespace db {

class Database;
class Recordset;

// A database file and a record source over it, as a program drives it whatever shows the
// rows; db::DataControl binds text boxes to one.
class RecordSource
{
public:
    // The path of the database file the source reads.
    virtual QString databaseName() const = 0;
    virtual void setRecordSource(Select source) = 0;
    virtual const Select &recordSource() const = 0;
    // Writes back pending edits, runs the source again and makes its first row current.
    virtual void refresh() = 0;
    // Null before the first refresh.
    virtual Recordset *recordset() const = 0;
    virtual std::shared_ptr<Database> database() const = 0;
    // Writes back only what was typed, as a move would; an untouched new row is dropped.
    virtual void storePendingEdits() = 0;
    // False when nothing can be written through the current source (a read-only file, or a
    // source such as DISTINCT that has no single row behind each line).
    virtual bool isUpdatable() const = 0;

protected:
    ~RecordSource() = default;
};

} // namespace db

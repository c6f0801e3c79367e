#pragma once

#include "platform/errors/numberederror.h"

#include <QString>

namespace db {

// Error numbers of the classic engine; callers map them to their own messages.
enum ErrorNumber : int {
    InvalidArgument = 3001,
    NoCurrentRecord = 3021,
    FileNotFound = 3024,
    ReadOnly = 3027,
    InvalidPassword = 3031,
    FileInUse = 3045,
    CannotOpen = 3049,
    CannotOpenNoPermission = 3051,
    SyntaxError = 3075,
    TableNotFound = 3078,
    TooFewParameters = 3061,
    CharactersAfterEnd = 3142,
    NotValidBookmark = 3159,
    RecordDeleted = 3167,
    DatabaseExists = 3204,
    NotSupported = 3251,
    NotUpdatable = 3326,
    UnrecognizedFormat = 3343,
    OpenedExclusively = 3356,
    FieldExists = 3380,
    ObjectClosed = 3420,
    UpdateWithoutEdit = 3020,
    ItemNotFound = 3265,
    EngineError = 3000,
};

class DbError : public errors::NumberedError
{
public:
    DbError(int number, QString description) : NumberedError(number, std::move(description), true)
    {
    }
};

// Bound boxes could not be written back; what was typed is still in them.
class WriteBackError : public DbError
{
public:
    explicit WriteBackError(const DbError &cause) : DbError(cause) {}
};

} // namespace db

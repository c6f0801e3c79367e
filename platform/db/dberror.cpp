#include "dberror.h"

namespace db {

DbError::DbError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QString::number(number_).toUtf8() + ' ' + description_.toUtf8())
{
}

} // namespace db

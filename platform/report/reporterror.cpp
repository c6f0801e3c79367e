/*
 * Builds an error that also keeps its description as UTF-8.
 */
#include "reporterror.h"

namespace report {

ReportError::ReportError(int number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toUtf8())
{
}

} // namespace report

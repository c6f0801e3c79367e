#pragma once

#include "platform/errors/numberederror.h"

#include <QString>

namespace report {

// Error numbers callers tell apart; every other failure carries OtherError.
enum ErrorNumber : int {
    TemplateNotFound = 20504,
    BadFormula = 20510,
    BadTemplate = 20515,
    NoDefaultPrinter = 20526,
    OutputFailed = 20545,
    OtherError = 20599,
};

class ReportError : public errors::NumberedError
{
public:
    ReportError(int number, QString description)
        : NumberedError(number, std::move(description), false)
    {
    }
};

} // namespace report

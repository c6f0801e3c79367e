#pragma once

#include <QString>

#include <exception>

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

class ReportError : public std::exception
{
public:
    ReportError(int number, QString description);

    int number() const noexcept { return number_; }
    const QString &description() const noexcept { return description_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray what_;
};

} // namespace report

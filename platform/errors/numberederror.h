#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace errors {

// A failure as the programs report it: a classic error number and a readable description.
class NumberedError : public std::exception
{
public:
    NumberedError(int number, QString description, bool numberInWhat)
        : number_(number), description_(std::move(description)),
          what_(((numberInWhat ? QString::number(number_) + QLatin1Char(' ') : QString()) +
                 description_)
                    .toUtf8())
    {
    }

    int number() const noexcept { return number_; }
    const QString &description() const noexcept { return description_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray what_;
};

} // namespace errors

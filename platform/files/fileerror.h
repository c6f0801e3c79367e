#pragma once

#include "platform/errors/numberederror.h"

#include <QString>

class QFileDevice;

namespace files {

// The classic runtime's numbers for failed file operations; Other is every condition
// without a number of its own, told by the system's description.
enum ErrorNumber : int {
    Other = 0,
    FileNotFound = 53,
    DeviceIO = 57,
    DiskFull = 61,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccess = 75,
};

class FileError : public errors::NumberedError
{
public:
    FileError(int number, QString description)
        : NumberedError(number, std::move(description), false)
    {
    }
};

// The number for a system error; a missing file is "not found" only where it is read.
int errorNumberFor(int error, bool readingSource);

[[noreturn]] void throwSystemError(int error, const QString &path, bool readingSource = false);

// Why an open, write or commit through file failed: Qt's description with the system's for
// systemError (errno right after the failing call) where Qt's does not give it, or the
// system's alone where Qt kept none ("Unknown error").
QString failureCause(const QFileDevice &file, int systemError);

} // namespace files

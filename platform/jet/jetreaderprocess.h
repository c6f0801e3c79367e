#pragma once

#include "jetprotocol.h"

#include <chrono>
#include <functional>
#include <stdexcept>

namespace jet {

// How the importer runs the reader program (jetread/).
struct JetReaderSetup
{
    QString program;
    // No message for this long means the reader is stuck in a damaged file.
    std::chrono::milliseconds watchdog{15000};
    // Asked between messages; true ends the reading at once.
    std::function<bool()> cancelled;
};

// Thrown when the reading was cancelled through JetReaderSetup::cancelled.
class JetReadCancelled : public std::runtime_error
{
public:
    JetReadCancelled() : std::runtime_error("the reading of the Jet file was cancelled") {}
};

// Reads a Jet file through the reader program, one process for each question, so that libmdb
// never runs in this process. The reader is killed on every way out. Errors: what the reader
// reports (3024, 3343, 3078 as JetReader), 3343 too when it hangs past the watchdog, dies or
// says something it should not; JetReadCancelled.
class JetReaderProcess
{
public:
    JetReaderProcess(const QString &path, JetReaderSetup setup);

    const protocol::FileInfo &file() const { return file_; }

    // onHeader gets the table's columns before onRow gets its first row; returns the number
    // of rows read.
    qint64 readTable(const QString &table,
                     const std::function<void(const JetTableHeader &)> &onHeader,
                     const JetRowHandler &onRow) const;

private:
    QString path_;
    JetReaderSetup setup_;
    protocol::FileInfo file_;
};

} // namespace jet

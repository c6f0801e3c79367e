// skyfolio-jetread FILE [TABLE]: reads an Access/Jet file through libmdb in a process of its
// own, so that a damaged file that makes libmdb loop, crash or eat memory cannot take the
// program with it. Without TABLE it describes the file, with TABLE it sends that table's rows;
// the messages are in platform/jet/jetprotocol.h.
#include "platform/db/dberror.h"
#include "platform/jet/jetprotocol.h"
#include "platform/jet/jetreader.h"

#include <QFile>
#include <cstdio>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define SKYFOLIO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYFOLIO_SANITIZED 1
#endif
#endif

// A loop in libmdb that keeps allocating ends here instead of in the machine's swap.
constexpr rlim_t AddressSpaceLimit = rlim_t(768) * 1024 * 1024;

void limitMemory()
{
#ifndef SKYFOLIO_SANITIZED // the sanitizers reserve terabytes of address space up front
    const rlimit limit{AddressSpaceLimit, AddressSpaceLimit};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// The messages get a descriptor of their own; what libmdb prints goes to standard error.
int takeMessageChannel()
{
    const int channel = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return channel;
}

class Channel
{
public:
    explicit Channel(int fd) : fd_(fd) {}
    void send(const QByteArray &line) const
    {
        for (qsizetype sent = 0; sent < line.size();) {
            const ssize_t n = ::write(fd_, line.constData() + sent, size_t(line.size() - sent));
            if (n <= 0)
                std::_Exit(3); // the importer has gone
            sent += n;
        }
    }

private:
    int fd_;
};

void describe(const jet::JetReader &reader, const Channel &channel)
{
    channel.send(
        jet::protocol::fileLine({reader.formatName(), reader.tableNames(), reader.missingBytes()}));
}

void sendTable(const jet::JetReader &reader, const QString &table, const Channel &channel)
{
    channel.send(jet::protocol::tableLine(reader.header(table)));
    const qint64 read = reader.readRows(
        table, [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
            channel.send(jet::protocol::rowLine(row, damaged));
        });
    channel.send(jet::protocol::endLine(read));
}

} // namespace

int main(int argc, char *argv[])
{
    limitMemory();
    const Channel channel(takeMessageChannel());
    if (argc < 2 || argc > 3) {
        std::fputs("usage: skyfolio-jetread FILE [TABLE]\n", stderr);
        return 2;
    }
    try {
        const jet::JetReader reader(QFile::decodeName(argv[1]));
        if (argc == 2)
            describe(reader, channel);
        else
            sendTable(reader, QString::fromUtf8(argv[2]), channel);
        return 0;
    } catch (const db::DbError &error) {
        channel.send(jet::protocol::errorLine(error.number(), error.description()));
    } catch (const std::bad_alloc &) {
        channel.send(jet::protocol::errorLine(
            db::UnrecognizedFormat, QStringLiteral("reading it needs more memory than any sound "
                                                   "catalogue does")));
    }
    return 1;
}

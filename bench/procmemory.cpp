/*
 * Reads the process's resident memory and its peak from the kernel's status file, and the heap
 * figures from glibc's allocator. A status file that cannot be opened, or a line that is not
 * found, leaves its field at zero.
 */
#include "procmemory.h"

#include <QFile>
#include <malloc.h>

ProcMemory readProcMemory()
{
    ProcMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return memory;
    // Lines look like "VmRSS:\t  123456 kB".
    const auto kib = [](const QByteArray &line) {
        // For the line above: cut after the colon, trimmed to "123456 kB", split at the space,
        // 123456.
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    };
    // A blank line still holds its newline, so only the end of the file gives an empty array.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            memory.rssKiB = kib(line);
        else if (line.startsWith("VmHWM:"))
            memory.peakKiB = kib(line);
    }
    return memory;
}

bool resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs asks Linux to reset the peak.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

qint64 heapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped apart from the arenas and counted in hblkhd, so both figures are
    // needed.
    return qint64(info.uordblks + info.hblkhd);
}

void releaseFreeHeap()
{
    malloc_trim(0);
}

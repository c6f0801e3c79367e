/*
 * Keeps a mutex-guarded list of planned failures, from which injected() takes the oldest entry of
 * the asked kind.
 */
#include "faults.h"

#include <QList>
#include <QMutex>

namespace files {
namespace {

struct Fault
{
    Call call;
    int error;
    int skip;
};

QMutex mutex;
QList<Fault> faults;

} // namespace

void Faults::failCall(Call call, int error, int skip)
{
    QMutexLocker locker(&mutex);
    faults.append({call, error, skip});
}

void Faults::clear()
{
    QMutexLocker locker(&mutex);
    faults.clear();
}

int Faults::injected(Call call)
{
    QMutexLocker locker(&mutex);
    for (qsizetype i = 0; i < faults.size(); ++i) {
        Fault &fault = faults[i];
        if (fault.call != call)
            continue;
        // With skip 2, two calls get 0 and the third gets the error.
        if (fault.skip-- > 0)
            return 0;
        // Copied first, since removeAt() leaves the reference dangling.
        const int error = fault.error;
        faults.removeAt(i);
        return error;
    }
    return 0;
}

} // namespace files

#pragma once

#include "tests/support/uitesting.h"

#include <QString>
#include <QTemporaryDir>

// A volume of its own for disk-full and write-protection cases, when the machine lets the
// test mount one.
class Tmpfs
{
public:
    Tmpfs(const QString &size, bool readOnly = false);
    ~Tmpfs();
    bool isMounted() const { return mounted_; }
    QString path() const { return directory_.path(); }
    const QString &reason() const { return reason_; }
    // Makes it read-only once it holds what a case needs.
    bool remountReadOnly();

private:
    QTemporaryDir directory_;
    bool mounted_ = false;
    QString reason_;
};

// Skips, saying why, when the volume could not be mounted; fails so under CI.
#define SKIP_WITHOUT(volume)                                                                       \
    if (!(volume).isMounted())                                                                     \
    SKIP_UNLESS_CI(qPrintable((volume).reason()))

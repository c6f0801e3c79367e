#pragma once

#include "shared/msgboxr.h"

#include <QString>

namespace recovery {

inline const QString DatabaseFileName = QStringLiteral("Skyfolio.mdb");

// The values Recovery's windows share for the whole run.
struct Globals
{
    // 0: the copy window saves, 1: it restores the catalogue
    int CopyMode = 0;
    // "avi" while the clip starts, "database" while the catalogue is copied
    QString CopyStage;
    // The answer of the last Yes/No question
    shared::Answer Answer = shared::Answer::None;

    static Globals &instance();
};

inline Globals &globals()
{
    return Globals::instance();
}

// The catalogue where Skyfolio keeps it, in either layout.
QString programDatabase();

} // namespace recovery

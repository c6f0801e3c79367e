#pragma once

#include "shared/msgboxr.h"

#include <QString>

namespace recovery {

inline const QString DatabaseFileName = QStringLiteral("Skyfolio.mdb");

// What the copy window is made for.
enum class CopyMode { Save, Restore };

// The step of a diskette copy, for its error handler: the clip starting, or the catalogue
// being copied.
enum class DisketteStep { None, Clip, Database };

// The values Recovery's windows share for the whole run.
struct Globals
{
    DisketteStep CopyStage = DisketteStep::None;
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

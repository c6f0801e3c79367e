#pragma once

#include "catalogue/sidecars/sidecarfiles.h"

#include <QString>

class QTextStream;

// Writes the sidecars of every entry of the catalogue at path that links a picture; tells out
// how many were written and err each that failed. True when none failed. Throws db::DbError
// when the catalogue cannot be read.
bool writeCatalogueSidecars(const QString &path, const QString &password,
                            catalogue::SidecarNaming naming, QTextStream &out, QTextStream &err);

#pragma once

#include "platform/ui/lineprinter.h"

#include <QStringList>

class QWidget;

namespace catalogue {

// What the user is told about a print of a tool's list; nothing when it went to the printer
// or there was nothing to print.
void reportPrintOutcome(QWidget *parent, ui::LinePrinter::Outcome outcome,
                        const QString &reason = {});

// Saves the list as a text file, one line per list line, at a path the user chooses.
void saveLinesAs(QWidget *parent, const QStringList &lines);

} // namespace catalogue

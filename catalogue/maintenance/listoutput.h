#pragma once

#include "platform/ui/lineprinter.h"

#include <QStringList>

class QWidget;

namespace catalogue {

// What the user is told about a print of a tool's list; nothing when it went to the printer
// or there was nothing to print.
void reportPrintOutcome(QWidget *parent, ui::LinePrinter::Outcome outcome,
                        const QString &reason = {});

// Prints a tool's list under its window's title; the window's Cancel button shows while the
// print runs, and anything else is told.
void printList(QWidget &window, ui::LinePrinter &printer, const QStringList &lines,
               QWidget &cancelButton);

} // namespace catalogue

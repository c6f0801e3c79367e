#pragma once

#include "reporterror.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace report {

class ReportPreview;

// Runs a template with a selection formula into a preview window, like a report control:
// the caller sets the properties, then run(). The formula stays in force between runs
// until it is set again.
class ReportEngine
{
public:
    QString ReportFileName;   // a bare name, looked up in searchDirectories in turn
    QString SelectionFormula; // empty: every entry
    QString WindowTitle;
    QString DatabasePath;
    QStringList searchDirectories;
    // Told of failures of the preview's own print and export.
    std::function<void(const ReportError &)> onPreviewError;

    // Loads and checks the template and the formula, then opens a modeless preview owned by
    // owner. Errors: TemplateNotFound, BadTemplate, BadFormula, OtherError.
    ReportPreview *run(QWidget *owner) const;

    QString templatePath() const;
};

} // namespace report

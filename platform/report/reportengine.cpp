/*
 * Finds the template, combines it with the caller's settings into a document and shows that in a
 * preview window.
 */
#include "reportengine.h"

#include "reportlayout.h"
#include "reportpreview.h"
#include "selectionformula.h"

#include <QDir>
#include <QFileInfo>

namespace report {

QString ReportEngine::templatePath() const
{
    // The order of the directories matters: the first one holding the file wins.
    for (const QString &directory : searchDirectories) {
        const QString path = QDir(directory).filePath(ReportFileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    throw ReportError(TemplateNotFound,
                      QStringLiteral("Template %1 not found").arg(ReportFileName));
}

ReportPreview *ReportEngine::run(QWidget *owner) const
{
    ReportTemplate tpl = ReportTemplate::load(templatePath());
    // The qualifier is needed because the member SelectionFormula hides the type of that name.
    const auto formula = report::SelectionFormula::parse(SelectionFormula);
    auto document = std::make_unique<ReportDocument>(
        DatabasePath, ReportLayout(std::move(tpl), ReportPreview::defaultPageLayout()), formula);
    // Throws before the preview exists, so a wrong name leaves no window behind.
    document->open();
    auto *preview = new ReportPreview(owner, std::move(document));
    preview->setWindowTitle(WindowTitle);
    preview->onError = onPreviewError;
    preview->show();
    preview->start();
    return preview;
}

} // namespace report

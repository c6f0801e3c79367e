#include "filedialog.h"

#include "namedwidgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QRegularExpression>

namespace ui {
namespace {

// The local static is built on first use, so a responder can be set at any time, even during
// static initialisation. The reference lets the setter assign to it.
FileDialogs::Responder &responder()
{
    static FileDialogs::Responder current;
    return current;
}

FileDialogs::FolderResponder &folderResponder()
{
    static FileDialogs::FolderResponder current;
    return current;
}

FileDialogs::SaveResponder &saveResponder()
{
    static FileDialogs::SaveResponder current;
    return current;
}

FileDialogs::SaveChoiceResponder &saveChoiceResponder()
{
    static FileDialogs::SaveChoiceResponder current;
    return current;
}

// Below the dialog's own controls, across its width; reached by Tab and by their mnemonics.
QList<QCheckBox *> addOptionBoxes(QFileDialog &dialog,
                                  const QList<FileDialogs::SaveOption> &options)
{
    QList<QCheckBox *> boxes;
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    for (const FileDialogs::SaveOption &option : options) {
        auto *box =
            named(new QCheckBox(option.caption, &dialog), indexed("saveOption", int(boxes.size())));
        box->setChecked(option.checked);
        if (grid) // Qt's own dialog, which options call for, lays its controls out on one
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        boxes << box;
    }
    return boxes;
}

} // namespace

// Walks the text in pairs of description and patterns. "Text|*.a;*.b|" splits into three parts,
// the last one empty: i = 0 gives "Text (*.a *.b)", and i = 2 has no partner, so the loop ends.
QStringList FileDialogs::toQtFilters(const QString &classicFilter)
{
    static const QRegularExpression patternPart(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // Removes a pattern list that already ends the description, as it would otherwise appear
        // twice.
        description.remove(patternPart);
        const QString patterns =
            QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QString FileDialogs::openFile(QWidget *parent, const QString &classicFilter)
{
    const QStringList filters = toQtFilters(classicFilter);
    if (responder())
        return responder()(filters);
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        filters.join(QStringLiteral(";;")));
}

void FileDialogs::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

QString FileDialogs::chooseFolder(QWidget *parent, const QString &caption)
{
    if (folderResponder())
        return folderResponder()(caption);
    return QFileDialog::getExistingDirectory(parent, caption);
}

void FileDialogs::setFolderResponder(FolderResponder newResponder)
{
    folderResponder() = std::move(newResponder);
}

QString FileDialogs::saveFile(QWidget *parent, const QString &classicFilter)
{
    const QStringList filters = toQtFilters(classicFilter);
    if (saveResponder())
        return saveResponder()(filters);
    return QFileDialog::getSaveFileName(parent, QString(), QString(),
                                        filters.join(QStringLiteral(";;")));
}

void FileDialogs::setSaveResponder(SaveResponder newResponder)
{
    saveResponder() = std::move(newResponder);
}

FileDialogs::SaveChoice FileDialogs::saveFileChoosingFilter(QWidget *parent,
                                                            const QString &classicFilter,
                                                            const QList<SaveOption> &options)
{
    const QStringList filters = toQtFilters(classicFilter);
    if (saveChoiceResponder())
        return saveChoiceResponder()(filters, options);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (!options.isEmpty())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QList<QCheckBox *> boxes = addOptionBoxes(dialog, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    SaveChoice choice{dialog.selectedFiles().constFirst(),
                      int(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0))};
    for (const QCheckBox *box : boxes)
        choice.options << box->isChecked();
    return choice;
}

void FileDialogs::setSaveChoiceResponder(SaveChoiceResponder newResponder)
{
    saveChoiceResponder() = std::move(newResponder);
}

} // namespace ui

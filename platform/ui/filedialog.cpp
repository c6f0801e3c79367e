/*
 * Asks for files and folders through Qt's file dialogs, or hands the question to a function set in
 * their place. Each kind of question has its own responder slot, and no dialog appears while that
 * slot is filled. The file questions pass through toQtFilters() first, so a responder gets the
 * same filter list as the dialog would.
 */
#include "filedialog.h"

#include <QFileDialog>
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
                                                            const QString &classicFilter)
{
    const QStringList filters = toQtFilters(classicFilter);
    if (saveChoiceResponder())
        return saveChoiceResponder()(filters);
    // The dialog preselects this filter and writes the user's choice back into it.
    QString chosen = filters.value(0);
    const QString path = QFileDialog::getSaveFileName(parent, QString(), QString(),
                                                      filters.join(QStringLiteral(";;")), &chosen);
    // The position counts filters, not parts of the classic text. A choice that is not in the list
    // gives -1, which is raised to 0.
    return {path, int(std::max<qsizetype>(filters.indexOf(chosen), 0))};
}

void FileDialogs::setSaveChoiceResponder(SaveChoiceResponder newResponder)
{
    saveChoiceResponder() = std::move(newResponder);
}

} // namespace ui

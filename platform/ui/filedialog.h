#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// The open-file dialog behind one call, so tests can answer it. Filters come in the classic
// form "Description|*.a;*.b|Description|*.c|"; the first is selected.
class FileDialogs
{
public:
    // The chosen file's full path, or an empty text when the user cancelled.
    static QString openFile(QWidget *parent, const QString &classicFilter);

    using Responder = std::function<QString(const QStringList &qtFilters)>;
    static void setResponder(Responder responder);

    // The chosen folder's path, or an empty text when the user cancelled.
    static QString chooseFolder(QWidget *parent, const QString &caption);

    using FolderResponder = std::function<QString(const QString &caption)>;
    static void setFolderResponder(FolderResponder responder);

    // The path to save to, or an empty text when the user cancelled.
    static QString saveFile(QWidget *parent, const QString &classicFilter);

    using SaveResponder = std::function<QString(const QStringList &qtFilters)>;
    static void setSaveResponder(SaveResponder responder);

    // A check box of the save step, with its caption (a mnemonic marked by &) and first state.
    struct SaveOption
    {
        QString caption = {};
        bool checked = false;
    };
    // The path to save to, which filter the user chose (from 0) and how the user left each
    // option, so the choices about the format can be made in the save step; an empty path
    // when cancelled. With options the dialog is Qt's own, as a native one takes no controls.
    struct SaveChoice
    {
        QString path = {};
        int filter = 0;
        QList<bool> options = {};
    };
    static SaveChoice saveFileChoosingFilter(QWidget *parent, const QString &classicFilter,
                                             const QList<SaveOption> &options = {});
    using SaveChoiceResponder =
        std::function<SaveChoice(const QStringList &qtFilters, const QList<SaveOption> &options)>;
    static void setSaveChoiceResponder(SaveChoiceResponder responder);

    // "Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|" as Qt writes it: "Jpeg files (*.jpg *.jpeg)".
    static QStringList toQtFilters(const QString &classicFilter);
};

} // namespace ui

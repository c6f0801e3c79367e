#pragma once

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

    // The path to save to and which filter the user chose (from 0), so the choice of a
    // variant of the format can be made in the save step; an empty path when cancelled.
    struct SaveChoice
    {
        QString path = {};
        int filter = 0;
    };
    static SaveChoice saveFileChoosingFilter(QWidget *parent, const QString &classicFilter);
    using SaveChoiceResponder = std::function<SaveChoice(const QStringList &qtFilters)>;
    static void setSaveChoiceResponder(SaveChoiceResponder responder);

    // "Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|" as Qt writes it: "Jpeg files (*.jpg *.jpeg)".
    static QStringList toQtFilters(const QString &classicFilter);
};

} // namespace ui

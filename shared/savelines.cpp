#include "savelines.h"

#include "messages.h"
#include "platform/files/fileerror.h"
#include "platform/ui/filedialog.h"

#include <QSaveFile>
#include <cerrno>

namespace shared {

void saveLinesAs(QWidget *parent, const QStringList &lines)
{
    const QString path =
        ui::FileDialogs::saveFile(parent, QStringLiteral("Text files (*.txt)|*.txt|"));
    if (path.isEmpty())
        return;
    // Written beside the target and swapped in only when complete; unbuffered, so that a full
    // disk fails the write rather than a commit Qt would report done over a partial file.
    QSaveFile file(path);
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(text) == text.size() && file.commit())
        return;
    const QString cause = files::failureCause(file, errno);
    showMessage(parent, QStringLiteral("The list could not be saved as %1: %2").arg(path, cause),
                ProgramTitle, ui::MessageIcon::Exclamation);
}

} // namespace shared

#include "lastbackup.h"

#include "shared/programdirectory.h"

#include <QSettings>

namespace recovery {
namespace {

const QString Key = QStringLiteral("LastBackupFolder");

QString settingsFile()
{
    return shared::ProgramDirectory::dataFilePath(QStringLiteral("Recovery.ini"));
}

} // namespace

QString lastBackupFolder()
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(Key).toString();
}

void rememberBackupFolder(const QString &folder)
{
    QSettings(settingsFile(), QSettings::IniFormat).setValue(Key, folder);
}

} // namespace recovery

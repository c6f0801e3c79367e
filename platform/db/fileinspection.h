#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {

class Database;

// What a database file holds, read without running anything stored in it.
struct FileInspection
{
    // Why the file could not be read as a database at all.
    enum class Fault {
        None,
        NotADatabase,
        CutOff,  // shorter than its own header says
        Damaged, // the engine's check found faults, or an encrypted file is cut off
        PasswordNeeded,
        WrongPassword,
    };
    struct StoredCode
    {
        QString kind; // "trigger", "view" or "virtual table"
        QString name;
    };

    Fault fault = Fault::None;
    QString detail; // what was found, for the message
    // Ordinary tables, each with its columns in table order.
    QMap<QString, QStringList> tables;
    // Objects that run code when the file is used.
    QList<StoredCode> code;
};

enum class InspectionDepth {
    Schema,    // tables, columns and stored code
    Integrity, // the same after the engine's quick check of every page
};

// Opens the file for reading, with password when it is protected, without a lock file. A
// file the engine cannot read gives a Fault; a file in use or unreadable throws DbError.
FileInspection inspectFile(const QString &path, const QString &password, InspectionDepth depth);

// The schema of a database already open.
FileInspection inspectSchema(Database &database);

} // namespace db

#pragma once

#include "tools/make-catalogue/cataloguemaker.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace db {
class Database;
}

// A throw-away program directory holding a catalogue file made by make-catalogue.
class TestCatalogue
{
public:
    explicit TestCatalogue(CatalogueRecipe recipe = {});

    const QString &directory() const { return directoryPath_; }
    const QString &path() const { return recipe_.path; }
    QString lockFilePath() const;
    const CatalogueRecipe &recipe() const { return recipe_; }

    std::shared_ptr<db::Database> open(const QString &connect = {}) const;

    // Appends entries given as column name / value pairs; absent columns stay null.
    void insert(const QList<QVariantMap> &entries, const QString &connect = {}) const;

    // Leaves table spotlog alone in the file, as another program writes a catalogue: no
    // order keys, triggers or indexes of ours.
    void keepOnlySpotlog() const;

private:
    QTemporaryDir directory_;
    QString directoryPath_;
    CatalogueRecipe recipe_;
};

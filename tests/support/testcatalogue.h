#pragma once

#include "tools/make-catalogue/cataloguemaker.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace db {
class Database;
}

// The columns of table spotlog in a catalogue of today's layout, in their order: written out,
// so that a test of the layout does not take them from the code it tests.
inline const QStringList CurrentSpotlogColumns = {
    QStringLiteral("Airline"),      QStringLiteral("Country"),      QStringLiteral("Type"),
    QStringLiteral("Registration"), QStringLiteral("Construction"), QStringLiteral("Location"),
    QStringLiteral("Info"),         QStringLiteral("PicLoc"),       QStringLiteral("SlideBox"),
    QStringLiteral("SlideTray"),    QStringLiteral("SlidePos"),     QStringLiteral("Pic"),
    QStringLiteral("DateM"),        QStringLiteral("Quality")};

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

    // Every entry as the file holds it, in row id order: the row id, then each column as an
    // SQL literal, so that Null, empty text, text and a number all read differently.
    QStringList rows() const;
    // Leaves table spotlog alone in the file, as another program writes a catalogue: no
    // order keys, triggers or indexes of ours.
    void keepOnlySpotlog() const;

private:
    QTemporaryDir directory_;
    QString directoryPath_;
    CatalogueRecipe recipe_;
};

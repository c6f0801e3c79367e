#pragma once

#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QSize>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace catalogue {
class Form1;
}

// A program directory with a catalogue, its own thumbnail cache and the main window on it.
class PictureFixture
{
public:
    explicit PictureFixture(CatalogueRecipe recipe = {});
    ~PictureFixture();

    // A picture file of this size in the catalogue's directory, each one looking different.
    QString picture(const QString &name, QSize size = QSize(64, 48)) const;
    void insert(const QList<QVariantMap> &entries, const QString &connect = {}) const
    {
        main_.catalogue().insert(entries, connect);
    }
    catalogue::Form1 &open();
    catalogue::Form1 &window() { return main_.window(); }
    TestCatalogue &catalogue() { return main_.catalogue(); }
    QString thumbnailDirectory() const;

private:
    QTemporaryDir cacheHome_;
    QByteArray previousCacheHome_;
    MainWindowFixture main_;
};

// An entry; absent columns stay Null.
QVariantMap pictureEntry(const QVariant &airline, const QVariant &type,
                         const QVariant &registration, const QVariant &picLoc);

// Waits until every picture window's list is built and its pictures are shown.
bool waitForPictureWindows();

// Double-clicks the grid row whose Registration is this.
void doubleClickRow(catalogue::Form1 &window, const QString &registration);

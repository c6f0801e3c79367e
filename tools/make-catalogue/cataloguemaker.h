#pragma once

#include "catalogue/schema/catalogueschema.h"

#include <QString>
#include <cstdint>

struct CatalogueRecipe
{
    QString path{};
    catalogue::Layout layout = catalogue::Layout::Current;
    QString password{}; // empty: not protected
    qint64 entries = 0;
    std::uint64_t seed = 1;
    QString pictureDirectory{}; // empty: "pictures" beside the catalogue
    int pictures = 30;          // small pictures written when there are entries
    int largePictures = 2;      // 12-megapixel JPEGs among them
};

// Writes a new catalogue file as the recipe says. Throws db::DbError or std::runtime_error.
void makeCatalogue(const CatalogueRecipe &recipe);

#pragma once

#include "platform/db/select.h"

#include <QStringList>
#include <vector>

namespace catalogue {

struct SortOrder;

// Which entries the grid shows and in which order, as every window asks for them. The one
// builder, select(), turns it into what the store runs (conditions with bound values, the
// order) and into the SQL text the windows have always shown for it.
struct CatalogueQuery
{
    // Who wrote the query decides how its text is spelled; the entries never depend on it.
    enum class Origin { Catalogue, SearchScreen, QueryBuilder };

    struct Condition
    {
        QString join = {}; // "And" or "Or" as chosen, letter case ignored; empty for the first
        QString column = {};
        QString comparison = {}; // "=", "like" or AnySpelling, letter case ignored
        QString value = {};
    };

    Origin origin = Origin::Catalogue;
    std::vector<Condition> conditions = {};
    bool linkedPicturesOnly = false;
    std::vector<db::Select::Order> order = {}; // empty: the table's own order

    // Equal once letter case, blanks and hyphens are ignored (PH-BUA, PHBUA, ph bua).
    static inline const QString AnySpelling = QStringLiteral("= (any spelling)");

    static CatalogueQuery allRecords();
    static CatalogueQuery linkedPictures();
    static CatalogueQuery ordered(const SortOrder &order);
    // The search screen's: one column like a pattern, in the default order.
    static CatalogueQuery search(const QString &column, const QString &pattern);
    // The entries of a registration however it is spelt, in the default order.
    static CatalogueQuery registrationAnySpelling(const QString &registration);
    // The query builder's rows; one row keeps the default order, several the table's.
    static CatalogueQuery builder(std::vector<Condition> rows);

    // The same entries in another order.
    CatalogueQuery reordered(std::vector<db::Select::Order> newOrder) const;

    db::Select select() const;
    QString text() const;
};

} // namespace catalogue

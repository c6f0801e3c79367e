#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ranks: short texts whose plain byte order is an order given to them. An order index that
// holds a column's rank instead of its key stays small when the column has few values, and a
// new rank always fits between two others, so no other rank ever changes.
namespace db::ranks {

// A rank above `lower` (empty: below every rank) and below `upper` (none: above every rank).
std::string between(std::string_view lower, std::optional<std::string_view> upper);

// `count` ranks in increasing order, evenly spread, each as short as the count allows.
std::vector<std::string> evenlySpread(size_t count);

} // namespace db::ranks

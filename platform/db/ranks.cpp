#include "ranks.h"

#include <cstdint>

namespace db::ranks {
namespace {

// In increasing byte order. No rank ends with the smallest digit, so there is always room
// below one: "a" < "a0V" < "a1".
constexpr std::string_view Digits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int Base = int(Digits.size());
constexpr char Zero = Digits.front();

// A rank read from a file may hold anything: a character that is no digit counts as the
// smallest, so that a made rank is still a rank, if out of order.
int digitOf(char c)
{
    const size_t digit = Digits.find(c);
    return digit == std::string_view::npos ? 0 : int(digit);
}

} // namespace

std::string between(std::string_view lower, std::optional<std::string_view> upper)
{
    // Ranks out of order (a file changed by another program) leave no room between them: the
    // rank goes above the lower one.
    if (upper && !(lower < *upper))
        upper.reset();
    if (upper) {
        // A common beginning stays; the rank is made from what follows it.
        size_t shared = 0;
        while (shared < upper->size() &&
               (shared < lower.size() ? lower[shared] : Zero) == (*upper)[shared])
            ++shared;
        if (shared > 0)
            return std::string(upper->substr(0, shared)) +
                   between(lower.substr(std::min(shared, lower.size())), upper->substr(shared));
    }
    const int low = lower.empty() ? 0 : digitOf(lower.front());
    const int high = upper ? digitOf(upper->front()) : Base;
    if (high - low > 1)
        return std::string(1, Digits[size_t((low + high + 1) / 2)]);
    if (upper && upper->size() > 1)
        return std::string(1, upper->front());
    return std::string(1, Digits[size_t(low)]) +
           between(lower.empty() ? lower : lower.substr(1), std::nullopt);
}

std::vector<std::string> evenlySpread(size_t count)
{
    size_t length = 1;
    std::uint64_t span = Base;
    while (span <= count) {
        span *= Base;
        ++length;
    }
    std::vector<std::string> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::uint64_t value = (std::uint64_t(i) + 1) * span / (std::uint64_t(count) + 1);
        std::string rank(length, Zero);
        for (size_t place = length; place-- > 0; value /= Base)
            rank[place] = Digits[size_t(value % Base)];
        rank.erase(rank.find_last_not_of(Zero) + 1);
        out.push_back(std::move(rank));
    }
    return out;
}

} // namespace db::ranks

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
constexpr char Top = Digits.back();

// A rank read from a file may hold anything: a character that is no digit counts as the
// smallest, so that a made rank is still a rank, if out of order.
int digitOf(char c)
{
    const size_t digit = Digits.find(c);
    return digit == std::string_view::npos ? 0 : int(digit);
}

// The rank's digits, only digits, at exactly `width` places: cut off or filled with zeros.
std::string digitsAt(std::string_view rank, size_t width)
{
    std::string out(width, Zero);
    for (size_t i = 0; i < width && i < rank.size(); ++i)
        out[i] = Digits[size_t(digitOf(rank[i]))];
    return out;
}

// Adds `step` (+1 or -1) to the digits as one number; false when it runs over or under.
bool addOne(std::string &digits, int step)
{
    for (size_t place = digits.size(); place-- > 0;) {
        const int digit = digitOf(digits[place]) + step;
        if (digit >= 0 && digit < Base) {
            digits[place] = Digits[size_t(digit)];
            return true;
        }
        digits[place] = step > 0 ? Zero : Top;
    }
    return false;
}

// Ranks beyond every other grow by zones, so that their length grows with the logarithm of
// how many were added, not with their number. Zone k holds the ranks made of k edge digits,
// one other digit and k more digits: above the top, "1".."y", then "z01".."zyz", then
// "zz001".."zzyzz"; below the bottom the same with the smallest digit. Each zone is wholly
// beyond the one before.
std::string beyond(std::string_view edge, int step)
{
    const char edgeDigit = step > 0 ? Top : Zero;
    size_t zone = 0;
    while (zone < edge.size() && edge[zone] == edgeDigit)
        ++zone;
    std::string digits = digitsAt(edge.substr(std::min(zone, edge.size())), zone + 1);
    // Cut off, the digits are a little below (above: filled) the edge; the step keeps clear.
    do {
        if (!addOne(digits, step) || digits.front() == edgeDigit) {
            // The zone is full: the first rank of the next one.
            ++zone;
            digits = step > 0 ? std::string(zone, Zero) + '1' : std::string(zone + 1, Top);
            break;
        }
    } while (digits.back() == Zero);
    return std::string(zone, edgeDigit) + digits;
}

} // namespace

std::string between(std::string_view lower, std::optional<std::string_view> upper)
{
    // Ranks out of order (a file changed by another program) leave no room between them: the
    // rank goes above the lower one.
    if (upper && !(lower < *upper))
        upper.reset();
    if (!upper)
        return lower.empty() ? std::string(1, Digits[Base / 2]) : beyond(lower, +1);
    if (lower.empty() && upper->find_first_not_of(Zero) != std::string_view::npos)
        return beyond(*upper, -1);
    // A common beginning stays; the rank is made from what follows it.
    size_t shared = 0;
    while (shared < upper->size() &&
           (shared < lower.size() ? lower[shared] : Zero) == (*upper)[shared])
        ++shared;
    if (shared > 0)
        return std::string(upper->substr(0, shared)) +
               between(lower.substr(std::min(shared, lower.size())), upper->substr(shared));
    const int low = lower.empty() ? 0 : digitOf(lower.front());
    const int high = digitOf(upper->front());
    if (high - low > 1)
        return std::string(1, Digits[size_t((low + high + 1) / 2)]);
    if (upper->size() > 1)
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

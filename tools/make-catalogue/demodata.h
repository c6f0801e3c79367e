#pragma once

#include <QStringList>
#include <QVariantList>
#include <cstdint>

// Realistic, repeatable demo entries: the same seed always gives the same catalogue.
class DemoData
{
public:
    explicit DemoData(std::uint64_t seed);

    // One entry's values for the given columns (names as in table spotlog); pictureFor is
    // asked for the picture path of the entry, which may come back empty.
    QVariantList entry(const QStringList &columns, const QString &picturePath);

    // A number in [0, bound), from the same repeatable sequence.
    int pick(int bound);

private:
    std::uint64_t state_;
};

#pragma once

#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <vector>

namespace db {

// A list of row ids in four bytes each while every id fits, as the engine hands them out to a
// table nobody numbered by hand; the first id that does not fit widens the list to eight.
class RowIds
{
public:
    size_t size() const { return wide_ ? wideIds_.size() : narrowIds_.size(); }
    bool empty() const { return size() == 0; }
    qint64 operator[](size_t at) const { return wide_ ? wideIds_[at] : qint64(narrowIds_[at]); }

    void push_back(qint64 id)
    {
        if (!wide_ && fitsNarrow(id)) {
            narrowIds_.push_back(quint32(id));
            return;
        }
        widen();
        wideIds_.push_back(id);
    }

    void erase(size_t at)
    {
        if (wide_)
            wideIds_.erase(wideIds_.begin() + qsizetype(at));
        else
            narrowIds_.erase(narrowIds_.begin() + qsizetype(at));
    }

    void sort()
    {
        if (wide_)
            std::sort(wideIds_.begin(), wideIds_.end());
        else
            std::sort(narrowIds_.begin(), narrowIds_.end());
    }

    // The first position whose id passes the test, or -1.
    template <typename Test> qint64 find(Test test) const
    {
        for (size_t at = 0, count = size(); at < count; ++at) {
            if (test((*this)[at]))
                return qint64(at);
        }
        return -1;
    }

    void release()
    {
        std::vector<quint32>().swap(narrowIds_);
        std::vector<qint64>().swap(wideIds_);
        wide_ = false;
    }

private:
    static bool fitsNarrow(qint64 id)
    {
        return id >= 0 && id <= qint64(std::numeric_limits<quint32>::max());
    }

    void widen()
    {
        if (wide_)
            return;
        wideIds_.assign(narrowIds_.begin(), narrowIds_.end());
        std::vector<quint32>().swap(narrowIds_);
        wide_ = true;
    }

    bool wide_ = false;
    std::vector<quint32> narrowIds_;
    std::vector<qint64> wideIds_;
};

} // namespace db

#pragma once

#include <QLocale>
#include <map>
#include <memory>
#include <mutex>

namespace db {

// The one T made for the program's locale (QLocale()), made once per locale and kept for the
// program's life, so that what was handed out stays valid when the locale changes.
template <typename T> const T &madeForCurrentLocale()
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<const T>> made;
    thread_local QLocale seen = QLocale::c();
    thread_local const T *current = nullptr;
    const QLocale locale;
    if (!current || locale != seen) {
        const std::lock_guard lock(mutex);
        std::unique_ptr<const T> &slot = made[locale.name()];
        if (!slot)
            slot = std::make_unique<const T>(locale);
        current = slot.get();
        seen = locale;
    }
    return *current;
}

} // namespace db

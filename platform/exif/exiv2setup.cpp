#include "exiv2setup.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <mutex>

namespace exif::detail {
namespace {

void lockXmpToolkit(void *mutex, bool lock)
{
    auto *toolkit = static_cast<std::recursive_mutex *>(mutex);
    if (lock)
        toolkit->lock();
    else
        toolkit->unlock();
}

} // namespace

void prepareExiv2()
{
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        static std::recursive_mutex toolkit;
        return Exiv2::XmpParser::initialize(lockXmpToolkit, &toolkit);
    }();
    (void)prepared;
}

} // namespace exif::detail

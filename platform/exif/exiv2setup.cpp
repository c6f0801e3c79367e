#include "exiv2setup.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace exif::detail {

void prepareExiv2()
{
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        const auto lock = lockXmpToolkit();
        return Exiv2::XmpParser::initialize();
    }();
    (void)prepared;
}

std::unique_lock<std::mutex> lockXmpToolkit()
{
    static std::mutex toolkit;
    return std::unique_lock(toolkit);
}

} // namespace exif::detail

#pragma once

#include <mutex>

// Exiv2 is made ready once for the whole program, its messages muted: damaged files are
// common among pictures, and what exiv2 says of them is for no one.
namespace exif::detail {

void prepareExiv2();

// The XMP toolkit inside exiv2 is not safe on two threads at once: every parse and
// serialisation of a packet, a picture's included, holds this lock.
std::unique_lock<std::mutex> lockXmpToolkit();

} // namespace exif::detail

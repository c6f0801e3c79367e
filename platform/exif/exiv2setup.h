#pragma once

// Exiv2 is made ready once for the whole program: its messages muted (damaged files are common
// among pictures, and what exiv2 says of them is for no one) and its XMP toolkit, which is not
// thread-safe by itself, given a lock so that workers may read and write XMP at once.
namespace exif::detail {
void prepareExiv2();
}

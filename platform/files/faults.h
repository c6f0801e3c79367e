#pragma once

namespace files {

// The system calls of the file layer that a test can make fail.
enum class Call { Open, Create, Read, Write, Close, Sync, Rename, MakeDirectory };

// Lets tests fail a chosen call with a chosen errno, as a broken or full medium would.
class Faults
{
public:
    // The call after `skip` successful ones fails with `error`, once.
    static void failCall(Call call, int error, int skip = 0);
    static void clear();

    // The errno the next call of this kind must fail with, or 0.
    static int injected(Call call);
};

} // namespace files

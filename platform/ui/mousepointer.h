#pragma once

namespace ui {

// Shows the hourglass for as long as it lives, so every way out of a long step restores the
// pointer. Guards nest.
class Hourglass
{
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

    // Back to the normal pointer before the guard ends.
    void restore();

private:
    bool active_ = true;
};

} // namespace ui

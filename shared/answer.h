#pragma once

namespace shared {

// The answer of the last Yes/No question; None before the first.
enum class Answer { None, Yes, No };

} // namespace shared

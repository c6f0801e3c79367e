#pragma once

class QProgressBar;

namespace catalogue {

class UndoableWrite;

// The bar shows while the write runs, busy until its first progress, and hides at its end.
void showWriteProgress(UndoableWrite &write, QProgressBar &bar);

} // namespace catalogue

#pragma once

namespace ui {

// Turns SIGTERM, SIGINT and SIGHUP (a session logging out, a terminal closing) into an
// orderly end: the windows are closed, then the event loop quits, so the program's normal
// ending runs.
void quitOnTerminationSignals();

} // namespace ui

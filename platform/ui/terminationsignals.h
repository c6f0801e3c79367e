#pragma once

namespace ui {

// Turns SIGTERM, SIGINT and SIGHUP (a session logging out, a terminal closing) into an
// orderly end: the windows are closed, then the event loop quits, so the program's normal
// ending runs.
void quitOnTerminationSignals();

// True once such a signal came. One that comes during the start, before the event loop runs,
// cannot quit a loop: the program asks here before it starts one.
bool terminationRequested();

} // namespace ui

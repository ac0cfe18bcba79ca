#pragma once
// The whole program: start-up, the message loop until the main window closes, the end.
// main() is this one call, so a test program can run exactly what the real one runs.
// Returns the process's exit status: 0 after a normal run, 1 when start-up failed (the
// failure has been shown in the standard exception box by then).
int RunVextal(int& argc, char** argv);

#pragma once
// Joins the main window with every other subsystem. The shell cannot link
// them itself: they depend on the window's THost. Tests call this too, so
// they run the program's own wiring.
class THost;

void AttachWindowParts(THost& host);

#pragma once
// Joins the main window with the parts that live outside the shell (tag
// insertion and colouring, completion, the grammar check). The shell cannot
// link them itself: they depend on the window.
class TMainForm;

void AttachWindowParts(TMainForm& form);

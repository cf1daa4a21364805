#pragma once
// Attaches the markup assistant dialogs (colour pickers, image, image map,
// form dialogs) to the main window through its THost.
class THost;

// Declares the dialogs' commands with their places, among them the tag
// palettes' image/link and form pages: attach after the tag code. The image
// dialog (Insert_Img) works; the others' handlers come with their dialogs
// and until then they stay disabled.
void AttachAssist(THost& host);

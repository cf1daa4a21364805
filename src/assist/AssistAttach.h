#pragma once
// Attaches the markup assistant dialogs (colour pickers, image, tables,
// image map, form dialogs) to the main window through its THost.
class THost;

// Declares the dialogs' commands with their places, among them the tag
// palettes' image/link, table and form pages: attach after the tag code.
// The colour pickers, the image dialog (Insert_Img) and the table dialogs
// (Insert_Table_e, Insert_Table) work; the others' handlers come with their
// dialogs and until then they stay disabled.
void AttachAssist(THost& host);

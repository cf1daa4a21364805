#pragma once
// Attaches the file list, the creation wizard and the templates to the main
// window through its THost.
class THost;

// Puts the file list into its page, and declares the new-file, wizard and
// template commands with their places and work.
void AttachFiles(THost& host);

#pragma once
// Attaches preview and the viewers to the main window through its THost.
class THost;

// Declares the preview and viewer commands with their places. Their
// handlers come with the preview code; until then they stay disabled.
void AttachPreview(THost& host);

#pragma once
// Attaches preview and the viewers to the main window through its THost.
class THost;
class TPreview;

// Declares the preview and viewer commands with their places and gives
// them their work: the quick, external and live previews (TPreview, a
// child of the host) and the media viewer page with its viewer windows.
TPreview* AttachPreview(THost& host);

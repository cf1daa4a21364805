#pragma once
// Attaches the file list, the creation wizard and the templates to the main
// window through its THost.
class THost;

// Puts the file list into its page, and declares the wizard and template
// commands with their places. Until the wizards exist their commands give
// an empty document; the template commands stay disabled until their code
// comes.
void AttachFiles(THost& host);

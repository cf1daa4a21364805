#pragma once
// Every command the tag subsystem owns, declared in the window's registry
// with the places it joins: the insertion commands (handlers: TagAttach),
// "タグ色分け" and the re-edit, conversion and tag-case commands, whose
// handlers come with their own code (TagConvertUi: the conversions).
class TCommandRegistry;

void DeclareTagCommands(TCommandRegistry& commands);

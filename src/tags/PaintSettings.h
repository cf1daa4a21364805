#pragma once
// The colouring settings of the running program, as the colourer takes them.
#include "shell/AppSettings.h"
#include "tags/TagPaint.h"

inline tags::TPaintSettings PaintSettingsFrom(const TApplicationFlag& f) {
  tags::TPaintSettings s;
  s.TextColor = f.TextColor;
  s.ElementColor = f.ElementColor;
  s.AttrColor = f.AttrColor;
  s.AttrStringColor = f.AttrStringColor;
  s.DoctypeColor = f.DoctypeColor;
  s.CommentColor = f.CommentColor;
  s.IsTagBold = f.IsTagBold;
  s.SimpleMode = f.SimpleMode;
  return s;
}

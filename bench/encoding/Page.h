/*
 * Generates a deterministic Shift_JIS page of random sentences wrapped in ordinary HTML 4 markup.
 * Sentences are assembled from JIS row and cell pairs converted to Shift_JIS, and sections are
 * added until the requested size is reached.
 */
#pragma once
// A generated Japanese web page in Shift_JIS: markup, kanji, kana, a little
// half-width katakana and CR LF line breaks, as authors write them.
#include <cstdint>
#include <random>
#include <string>

#include "encoding/KanjiConvert.h"

inline std::string MakeSjisPage(size_t bytes) {
  // A fixed seed gives the same page on every run, so timings stay comparable.
  std::mt19937 rng(2026);
  // The bounds are inclusive: pick(20, 60) returns any value from 20 to 60.
  auto pick = [&](unsigned lo, unsigned hi) { return lo + rng() % (hi - lo + 1); };
  auto jis = [&](std::string& out, unsigned row, unsigned cell) {
    auto [s1, s2] = JisToSjisPair(uint8_t(row), uint8_t(cell));
    out += char(s1);
    out += char(s2);
  };
  auto sentence = [&](std::string& out) {
    unsigned n = pick(20, 60);
    for (unsigned i = 0; i < n; ++i) {
      // The mix works out as 45% hiragana, 15% katakana, 35% kanji, 4% ASCII and 1% half-width
      // katakana.
      unsigned kind = rng() % 100;
      if (kind < 45)
        jis(out, 0x24, pick(0x21, 0x73));  // hiragana
      else if (kind < 60)
        jis(out, 0x25, pick(0x21, 0x76));  // katakana
      else if (kind < 95)
        jis(out, pick(0x30, 0x4E), pick(0x21, 0x7E));  // kanji (level 1)
      else if (kind < 99)
        out += char(pick(0x21, 0x7E));  // ASCII inside sentences
      else
        out += char(pick(0xB1, 0xDD));  // half-width katakana (rare)
    }
    jis(out, 0x21, 0x23);  // ideographic full stop
  };
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html lang=\"ja\">\r\n"
      "<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
      "charset=Shift_JIS\">\r\n<title>";
  sentence(page);
  page += "</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n";
  int section = 0;
  // The size is checked only between sections, so the page ends up larger than the request by up
  // to one section plus the closing tags.
  while (page.size() < bytes) {
    page += "<h2 id=\"s" + std::to_string(++section) + "\">";
    sentence(page);
    page += "</h2>\r\n";
    for (int para = 0; para < 4; ++para) {
      page += "<p class=\"body\">";
      for (int s = 0; s < 3; ++s) sentence(page);
      page += "<a href=\"page" + std::to_string(rng() % 100) + ".html\">";
      sentence(page);
      page += "</a><br>\r\n<img src=\"img/photo" + std::to_string(rng() % 50) +
              ".jpg\" width=\"120\" height=\"90\" alt=\"";
      sentence(page);
      page += "\"></p>\r\n";
    }
  }
  page += "</body>\r\n</html>\r\n";
  return page;
}

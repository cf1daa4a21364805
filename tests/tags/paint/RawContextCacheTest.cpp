// The cache of RawContextAt for a long, edited text: every answer equals
// RawContextAt on the whole text, at every position, before and after edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tags/TagPickup.h"

namespace {

using tags::TRawContext;
using tags::TRawContextCache;

TRawContextCache::TReadText Reader(const std::string& text) {
  return [&text](std::size_t from, std::size_t length) {
    return from >= text.size() ? std::string() : text.substr(from, length);
  };
}

// Compares the cache with the whole-text answer at every position (and
// past the end), asked in the order given.
void ExpectSame(TRawContextCache& cache, const std::string& text,
                const std::vector<std::size_t>& positions, const std::string& what) {
  const auto read = Reader(text);
  for (std::size_t p : positions) {
    const TRawContext want = tags::RawContextAt(text, 0, p);
    ASSERT_EQ(cache.At(p, text.size(), read), want) << what << " at " << p;
  }
}

std::vector<std::size_t> Upwards(const std::string& text) {
  std::vector<std::size_t> out;
  for (std::size_t p = 0; p <= text.size() + 2; ++p) out.push_back(p);
  return out;
}

// Pieces random texts are made of: everything the reading looks at, cut
// and joined in every way, among text that cuts nothing.
const char* const kTokens[] = {
    "<script>", "</script>", "<SCRIPT ", "<Script\r\n", "<style>", "</Style>", "</style ",
    "<!--",     "-->",       "<!-->",    "<",          ">",        "-",       "!",
    "/",        "s",         "t",        "a",          "x = 1; ",  "\r\n",    "\x95\x5C",
    "\x83\x73", "<p>",       "</p>",     "<scripts>",  "<styles>", "<br>",    "src=\"a.js\"",
};

std::string RandomText(std::mt19937& rng, int tokens) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
  std::string out;
  for (int i = 0; i < tokens; ++i) out += kTokens[pick(rng)];
  return out;
}

}  // namespace

// Texts with every kind of place, each kept position cut in every way the
// small steps allow; the answers asked upwards, downwards and at random.
TEST(RawContextCache, EveryPositionAsTheWholeText) {
  const std::string texts[] = {
      "<p>a</p><script>if (a < b) x = 1;</script><p>b</p>\r\n<p>c</p>",
      "<SCRIPT>a<b</SCRIPT ><Style media=\"print\">a > b</STYLE>\r\n<style\r\n>p{}</style>x",
      "<!-- a --> <!-- b <script> --> c <!-->d<!--->e<!-- f",
      "<script><!--\r\nvar a;\r\n//-->\r\n</script>x<b>y",
      "a --> b <i> --> <script>x</script> --> c <!-- d --> e",
      "<script src=\"a.js\"\r\n type=x>y</script><scripts>x</scripts><styles>z",
      "\x95\x5C<script>\x95\x5C\x83\x73</script>\x83\x73\x83\x52<style>\x93\xfa</style>",
      "text <scr<script>x</scr>y</script>z <style",
      "<!-<!-- x --<!-- -- > --> <script",
  };
  for (const std::string& text : texts) {
    for (std::size_t step : {1, 2, 3, 5, 8, 13, 64}) {
      std::vector<std::size_t> up = Upwards(text);
      TRawContextCache a(step);
      ExpectSame(a, text, up, text + " upwards, step " + std::to_string(step));
      std::vector<std::size_t> down(up.rbegin(), up.rend());
      TRawContextCache b(step);
      ExpectSame(b, text, down, text + " downwards, step " + std::to_string(step));
      std::mt19937 rng{unsigned(step)};
      std::shuffle(up.begin(), up.end(), rng);
      TRawContextCache c(step);
      ExpectSame(c, text, up, text + " at random, step " + std::to_string(step));
    }
  }
}

TEST(RawContextCache, RandomTexts) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const std::string text = RandomText(rng, 60);
    for (std::size_t step : {1, 4, 7, 32}) {
      TRawContextCache cache(step);
      ExpectSame(cache, text, Upwards(text),
                 "round " + std::to_string(round) + " step " + std::to_string(step));
    }
  }
}

// A page several default steps long: long stretches that tell nothing,
// a long script and a long comment across steps; positions around every
// step and spread over the page.
TEST(RawContextCache, LongPageAtTheDefaultStep) {
  std::string text;
  auto repeat = [&text](const std::string& piece, std::size_t bytes) {
    for (const std::size_t end = text.size() + bytes; text.size() < end;) text += piece;
  };
  repeat("<p class=\"body\">\x93\xfa\x96\x7b<a href=\"x.html\">\x83\x73</a></p>\r\n", 40000);
  text += "<script type=\"text/javascript\">\r\n// -->\r\n";
  repeat("if (a < b && c > d) { s = \"</div>\"; }\r\n", 30000);
  text += "</script>\r\n<!-- ";
  repeat("<script> a > b </style> -- ", 25000);
  text += "-->\r\n";
  repeat("<li>\x95\x5C</li><!-- n -->\r\n", 40000);
  text += "<STYLE>\r\n";
  repeat("p > a { color: red; }\r\n", 20000);
  ASSERT_GT(text.size(), 9 * TRawContextCache::kDefaultStep);

  std::vector<std::size_t> positions;
  for (std::size_t p = 0; p <= text.size(); p += 251) positions.push_back(p);
  for (std::size_t k = 1; k * TRawContextCache::kDefaultStep < text.size(); ++k)
    for (std::size_t d = 0; d < 40; ++d) positions.push_back(k * TRawContextCache::kDefaultStep - 20 + d);
  positions.push_back(text.size());
  TRawContextCache cache;
  ExpectSame(cache, text, positions, "long page");
  std::reverse(positions.begin(), positions.end());
  TRawContextCache fromTheEnd;
  ExpectSame(fromTheEnd, text, positions, "long page from the end");
}

// Edits before kept positions change what lies after them: the answers
// there must follow. Each case asks at every position first, so that
// everything is kept, edits, and asks again.
TEST(RawContextCache, EditsChangeWhatFollows) {
  const std::string body(200, 'a');
  const struct {
    std::string text;
    std::size_t at, removed;
    std::string added;
  } cases[] = {
      {"<p>" + body + "<b>", 1, 0, "<script>"},                      // a script opens
      {"<p>" + body + "<b>", 3, 0, "<!--"},                          // a comment opens
      {"<script>" + body + "</script>" + body, 0, 8, ""},            // its start tag goes
      {"<script>" + body + "</script>" + body, 8 + 100, 0, "</script>"},
      {"<!--" + body + "-->" + body, 2, 1, ""},                      // "<!--" becomes "<!-"
      {"<style " + body + ">" + body, 7 + 100, 1, "x"},              // the start tag's end goes
      {"<style " + body + "> " + body, 50, 0, ">"},                  // and comes earlier
      {"a" + body + "--> <script>" + body, 0, 0, "<!--"},            // a stray end becomes one
      {"<p>" + body, 3 + 100, 0, "<script"},                         // a name cut by a step
      {"<p>" + body, 3 + 100, 0, "-->"},
  };
  for (const auto& c : cases) {
    for (std::size_t step : {1, 16, 64}) {
      std::string text = c.text;
      TRawContextCache cache(step);
      ExpectSame(cache, text, Upwards(text), "before the edit");
      text.replace(c.at, c.removed, c.added);
      cache.TextChanged(c.at);
      std::vector<std::size_t> down = Upwards(text);
      std::reverse(down.begin(), down.end());
      ExpectSame(cache, text, down,
                 c.added + " at " + std::to_string(c.at) + ", step " + std::to_string(step));
    }
  }
}

// Random edits, each told to the cache, with questions before and after.
TEST(RawContextCache, RandomEdits) {
  std::mt19937 rng(11);
  for (std::size_t step : {3, 16, 64}) {
    std::string text = RandomText(rng, 200);
    TRawContextCache cache(step);
    for (int edit = 0; edit < 300; ++edit) {
      // Everything up to the end is kept before the edit.
      ExpectSame(cache, text, {text.size()}, "before edit " + std::to_string(edit));
      std::uniform_int_distribution<std::size_t> pos(0, text.size());
      const std::size_t at = pos(rng);
      const std::size_t removed = std::min(text.size() - at, std::size_t(rng() % 12));
      const std::string added = rng() % 3 == 0 ? std::string() : RandomText(rng, int(rng() % 3) + 1);
      text.replace(at, removed, added);
      cache.TextChanged(at);
      std::vector<std::size_t> ask;
      if (edit % 25 == 0) {
        ask = Upwards(text);
      } else {
        std::uniform_int_distribution<std::size_t> now(0, text.size());
        for (int k = 0; k < 40; ++k) ask.push_back(now(rng));
        ask.push_back(at);
        ask.push_back(at + added.size());
      }
      ExpectSame(cache, text, ask,
                 "edit " + std::to_string(edit) + " step " + std::to_string(step));
    }
  }
}

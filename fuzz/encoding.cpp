// The encoding functions on any bytes: detection, the table converters
// against their byte-by-byte statements and the web's decoders, reading and
// writing with held characters, normalisation, the byte-preserving CP932
// codec and the Shift_JIS-aware text helpers.
#include <QString>
#include <string>

#include "FuzzSupport.h"
#include "encoding/AsciiText.h"
#include "encoding/ByteWiseConvert.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"
#include "encoding/Transcode.h"
#include "encoding/TranscodeKernels.h"

namespace {

std::string LineBreaksByteWise(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out += "\r\n";
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

size_t FindByteWise(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty()) return std::string::npos;
  for (size_t i = 0; i < hay.size(); i += SjisCharLength(hay, i))
    if (i >= from && hay.substr(i, needle.size()) == needle) return i;
  return std::string::npos;
}

std::string FoldByteWise(std::string_view s, bool lower) {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    const size_t len = SjisCharLength(s, i);
    char& c = out[i];
    if (len == 1 && (lower ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z'))) c ^= 0x20;
    i += len;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const std::string s(text);
  // Both builds of the vector blocks, whatever the processor would pick.
  const enc::kernels::Table* avx2 = enc::kernels::Avx2();
  enc::kernels::Use(size % 2 && avx2 ? avx2 : enc::kernels::Sse2());

  // Detection: the fused vectorised count against the single counters.
  (void)DetectKanjiCode(text);
  const int scan = ScanCodeType(text);
  FUZZ_REQUIRE(scan >= scAscii && scan <= scUndecided);
  (void)IsBinaryText(text);
  const int bom = DetectBom(text);
  FUZZ_REQUIRE(bom == 0 || bom == 4 || bom == 5 || bom == 6);
  const KanjiCounts c = CountKanjiChars(text);
  FUZZ_REQUIRE(c.euc == CountEucKana(text));
  FUZZ_REQUIRE(c.sjis == CountSjisChars(text));
  FUZZ_REQUIRE(c.jis == CountJisChars(text));
  FUZZ_REQUIRE(c.utf8 == CountUtf8Kana(text));

  // The block-wise converters against their byte-by-byte statements, and
  // nothing they write is invalid for the web's decoders.
  const std::string euc = SjisToEuc(text), jis = SjisToJis(text);
  FUZZ_REQUIRE(euc == bytewise::SjisToEuc(s));
  FUZZ_REQUIRE(jis == bytewise::SjisToJis(s));
  FUZZ_REQUIRE(EucToSjis(text) == bytewise::EucToSjis(s));
  FUZZ_REQUIRE(JisToSjis(text) == bytewise::JisToSjis(s));
  FUZZ_REQUIRE(JisToEuc(text) == bytewise::SjisToEuc(bytewise::JisToSjis(s)));
  FUZZ_REQUIRE(bytewise::WebEucJp(euc));
  FUZZ_REQUIRE(bytewise::WebIso2022Jp(jis));

  // A document read with its held characters is written back byte for byte
  // (EUC-JP, UTF-8, Shift_JIS), and the editor's codec keeps it whole.
  for (int code : {kcEUC, kcUTF8, kcSJIS, kcJIS}) {
    enc::HeldChars held(code);
    const enc::ReadText r = enc::ReadToSjis(text, code, &held);
    if (code != kcJIS && r.replaced == 0)
      FUZZ_REQUIRE(enc::WriteFromSjis(r.text, &held, code, enc::Unholdable::Report).bytes == s);
    const QString shown = enc::DecodeSjis(r.text, &held);
    FUZZ_REQUIRE(enc::EncodeSjis(shown, &held) == r.text);
    FUZZ_REQUIRE(enc::SjisLength(shown) == int64_t(r.text.size()));
    for (int to : {kcEUC, kcJIS, kcUTF8}) {
      const enc::Written w = enc::WriteFromSjis(r.text, &held, to, enc::Unholdable::References);
      if (to == kcEUC && code != kcEUC) FUZZ_REQUIRE(bytewise::WebEucJp(w.bytes));
      if (to == kcJIS) FUZZ_REQUIRE(bytewise::WebIso2022Jp(w.bytes));
    }
  }
  for (int source = scAscii; source <= scUndecided; ++source)
    for (int target : {scJisB, scEUC, scSJIS}) (void)ConvertKanjiCodeFrom(text, source, target);
  for (size_t pos = 0; pos < size; pos += 1 + size / 8) {
    uint8_t out[2];
    FUZZ_REQUIRE(HalfKanaToJis(text, pos, KanaForm::Sjis, out) <= size - pos);
    FUZZ_REQUIRE(HalfKanaToJis(text, pos, KanaForm::Euc, out) <= size - pos);
  }

  // Line breaks, and the whole normalisation of a loaded file.
  std::string lines = s;
  NormalizeLineBreaks(lines);
  FUZZ_REQUIRE(lines == LineBreaksByteWise(s));
  std::string loaded = s;
  int replaced = -1;
  const TKanjiCode code = NormalizeText(loaded, &replaced);
  FUZZ_REQUIRE((code >= kcEUC && code <= kcUTF8) || code == kcBinary);
  FUZZ_REQUIRE(replaced >= 0);
  if (code != kcBinary) FUZZ_REQUIRE(loaded == LineBreaksByteWise(loaded));

  // The editor's codec keeps every byte, and its length rule agrees.
  const QString u = enc::DecodeSjis(text);
  FUZZ_REQUIRE(enc::EncodeSjis(u) == s);
  FUZZ_REQUIRE(enc::SjisLength(u) == int64_t(size));
  int unmapped = -1;
  (void)enc::Utf8ToSjis(text, &unmapped);
  FUZZ_REQUIRE(unmapped >= 0);

  // ASCII folding and searching step over double-byte characters.
  FUZZ_REQUIRE(AsciiLower(text) == FoldByteWise(text, true));
  FUZZ_REQUIRE(AsciiUpper(text) == FoldByteWise(text, false));
  FUZZ_REQUIRE(AsciiSameText(AsciiLower(text), AsciiUpper(text)));
  const size_t n = size ? std::min<size_t>(data[0] % 6, size) : 0;
  const std::string_view needle = text.substr(size - n);
  for (size_t from : {size_t(0), size / 3, size}) {
    FUZZ_REQUIRE(SjisFind(text, needle, from) == FindByteWise(text, needle, from));
  }
  std::string replacedText, by = "<" + std::string(needle) + ">";
  size_t done = 0;
  for (size_t at; !needle.empty() && (at = FindByteWise(text, needle, done)) != std::string::npos;
       done = at + needle.size())
    replacedText += s.substr(done, at - done) + by;
  replacedText += s.substr(done);
  FUZZ_REQUIRE(Replace(text, needle, by) == replacedText);
  return 0;
}

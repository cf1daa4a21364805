#pragma once
// The structure report of one grammar check: a fixed-capacity list of items
// (title, meta/link information, imports, images, name/id/class values,
// comments) from which the structure tree is built. Texts are Shift_JIS.
#include <array>
#include <cstdint>
#include <string>

namespace check {

// Kind codes of the items; 4 is not used.
enum TItemKind : int32_t {
  ikMeta = 1,
  ikLink = 2,
  ikOther = 3,
  ikName = 5,
  ikImport = 6,
  ikImage = 7,
  ikRemoteImage = 8,
  ikId = 9,
  ikClass = 10,
  ikComment = 11,
};

// Name of a kind code ("ikMeta", ...); "?" for a code that is not a kind.
const char* ItemKindName(int32_t kind);

struct TReport {
  static constexpr int kCapacity = 301;

  std::array<std::string, kCapacity> Items;
  std::array<int32_t, kCapacity> Kinds{};
  std::array<int32_t, kCapacity> Positions{};
  int32_t Count = 0;

  bool Full() const { return Count >= kCapacity; }

  // Appends one item; does nothing once the report is full, so a long page
  // can never write past the last entry.
  bool Add(std::string text, int32_t kind, int32_t position) {
    if (Full()) return false;
    Items[Count] = std::move(text);
    Kinds[Count] = kind;
    Positions[Count] = position;
    ++Count;
    return true;
  }

  void Clear() {
    for (auto& s : Items) s.clear();
    Kinds.fill(0);
    Positions.fill(0);
    Count = 0;
  }
};

}  // namespace check

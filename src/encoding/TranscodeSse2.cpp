// The vector blocks for SSE2, which every x86-64 processor has, and the
// choice between them and the AVX2 ones.
#include "encoding/TranscodeKernels.h"

#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace enc::kernels {
namespace {

struct Sse2Vec {
  using T = __m128i;
  static constexpr int W = 16;
  static constexpr bool kShuffle = false;
  static T Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
  static void Store(uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
  static T Set(uint8_t b) { return _mm_set1_epi8(char(b)); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T Add(T a, T b) { return _mm_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm_sub_epi8(a, b); }
  static T Eq(T a, T b) { return _mm_cmpeq_epi8(a, b); }
  static T Gt(T a, T b) { return _mm_cmpgt_epi8(a, b); }
  static T MinU(T a, T b) { return _mm_min_epu8(a, b); }
  static T MaxU(T a, T b) { return _mm_max_epu8(a, b); }
  static T AvgU(T a, T b) { return _mm_avg_epu8(a, b); }
  static T AddSat(T a, T b) { return _mm_adds_epu8(a, b); }
  static T Shuffle(const uint8_t*, T a) { return a; }  // not used: kShuffle is false
  static uint64_t Mask(T v) { return uint64_t(unsigned(_mm_movemask_epi8(v))); }
  static T Bytes(uint32_t m) {
    const T bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const T v =
        _mm_unpacklo_epi64(_mm_set1_epi8(char(m & 0xFF)), _mm_set1_epi8(char(m >> 8 & 0xFF)));
    return _mm_cmpeq_epi8(_mm_and_si128(v, bits), bits);
  }
};

}  // namespace
}  // namespace enc::kernels

#include "encoding/TranscodeKernelsImpl.h"

namespace enc::kernels {
namespace {
constexpr Table kSse2 = MakeTable<Sse2Vec>("sse2");
}  // namespace

const Table* Sse2() {
  return &kSse2;
}
}  // namespace enc::kernels
#else
namespace enc::kernels {
const Table* Sse2() {
  return nullptr;
}
}  // namespace enc::kernels
#endif

namespace enc::kernels {
namespace {
// Any thread may convert: the choice is made once and read atomically.
std::atomic<const Table*> chosen{nullptr};
}  // namespace

const Table& Get() {
  const Table* t = chosen.load(std::memory_order_acquire);
  if (!t) {
    const Table* avx2 = Avx2();
    t = avx2 ? avx2 : Sse2();
    chosen.store(t, std::memory_order_release);
  }
  return *t;
}

void Use(const Table* t) {
  chosen.store(t, std::memory_order_release);
}

}  // namespace enc::kernels

// The vector blocks for AVX2. This file alone is built with -mavx2; it
// holds nothing but the blocks (all with internal linkage) and Avx2(),
// which only hands them out when the processor has AVX2.
#include "encoding/TranscodeKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace enc::kernels {
namespace {

struct Avx2Vec {
  using T = __m256i;
  static constexpr int W = 32;
  static constexpr bool kShuffle = true;
  static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
  static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T Set(uint8_t b) { return _mm256_set1_epi8(char(b)); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T Add(T a, T b) { return _mm256_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_epi8(a, b); }
  static T Eq(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
  static T Gt(T a, T b) { return _mm256_cmpgt_epi8(a, b); }
  static T MinU(T a, T b) { return _mm256_min_epu8(a, b); }
  static T MaxU(T a, T b) { return _mm256_max_epu8(a, b); }
  static T AvgU(T a, T b) { return _mm256_avg_epu8(a, b); }
  static T AddSat(T a, T b) { return _mm256_adds_epu8(a, b); }
  static T Shuffle(const uint8_t* table, T index) {
    const T t =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
    return _mm256_shuffle_epi8(t, index);
  }
  static uint64_t Mask(T v) { return uint64_t(uint32_t(_mm256_movemask_epi8(v))); }
  static T Bytes(uint32_t m) {
    // Byte k takes byte k / 8 of the mask, then its own bit of it.
    const T spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                      2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const T bits = _mm256_set1_epi64x(int64_t(0x8040201008040201ull));
    const T v = _mm256_shuffle_epi8(_mm256_set1_epi32(int(m)), spread);
    return _mm256_cmpeq_epi8(_mm256_and_si256(v, bits), bits);
  }
};

}  // namespace
}  // namespace enc::kernels

#include "encoding/TranscodeKernelsImpl.h"

namespace enc::kernels {
namespace {
constexpr Table kAvx2 = MakeTable<Avx2Vec>("avx2");
}  // namespace

const Table* Avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}
}  // namespace enc::kernels
#else
namespace enc::kernels {
const Table* Avx2() {
  return nullptr;
}
}  // namespace enc::kernels
#endif

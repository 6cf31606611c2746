#include "simd/VectorRegisters.h"

// Out of line on purpose: a call tells the compiler that vector registers do not survive it,
// so no caller can be holding a value in their upper halves.
void ClearUpperVectorRegisters() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        asm volatile("vzeroupper");
#endif
}

// Built with AVX2 enabled, and called only where the processor has it.
#include "core/search/RarePairBlocks.h"

#include <immintrin.h>

namespace {

using WideBlock = unsigned char __attribute__((vector_size(32)));

unsigned bitsOf(WideBlock mask)
{
    return unsigned(_mm256_movemask_epi8(reinterpret_cast<__m256i>(mask)));
}

} // namespace

const char *findByRarePairAvx2(const char *haystack, std::size_t size, const RarePairNeedle &needle, bool *allAscii)
{
    return RarePairSearch::find<WideBlock>(haystack, size, needle, allAscii,
                                           [](WideBlock mask) { return bitsOf(mask); });
}

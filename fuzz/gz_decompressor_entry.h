#ifndef VESK_FUZZ_GZ_DECOMPRESSOR_ENTRY_H
#define VESK_FUZZ_GZ_DECOMPRESSOR_ENTRY_H

#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/compression/gz_compressor.h"
#include "vesk/compression/gz_decompressor.h"

namespace vesk {
namespace fuzz {

// The input is a received datagram: inflated whole, then in two halves by
// the same decompressor (whose buffer is sized by its first message). It is
// also a message to send: compressed and inflated again, it must come back.
inline void gzDecompressor(const uint8_t * data, size_t size) {
    const char * src = reinterpret_cast<const char *>(data);
    const int len = static_cast<int>(size);
    const int half = len / 2;

    GZDecompressor decompressor;
    std::string text;
    decompressor.decompress(src, len, text);
    decompressor.decompress(src, half, text);
    decompressor.decompress(src + half, len - half, text);

    GZCompressor compressor(static_cast<int>(size % 10));
    std::string packed;
    VESK_FUZZ_CHECK(compressor.compress(src, len, packed) == 0);
    GZDecompressor fresh;
    VESK_FUZZ_CHECK(fresh.decompress(packed.data(), static_cast<int>(packed.size()), text) == 0);
    VESK_FUZZ_CHECK(text == bytes(data, size));
    // The used decompressor must still read a good message.
    VESK_FUZZ_CHECK(decompressor.decompress(packed.data(), static_cast<int>(packed.size()), text) ==
                    0);
    VESK_FUZZ_CHECK(text == bytes(data, size));
}

}  // namespace fuzz
}  // namespace vesk

#endif

#ifndef VESK_COMPRESSION_GZ_COMPRESSOR_H
#define VESK_COMPRESSION_GZ_COMPRESSOR_H

#include <memory>
#include <string>

namespace vesk {

struct GZCompressorImpl;

// Compresses each message into one self-contained zlib stream (header,
// deflate data, closing sync flush, no trailer), which is what the simulator's
// compression mode expects of every datagram.
class GZCompressor {
  public:
    // The level is clamped into 1..9.
    explicit GZCompressor(int level);
    ~GZCompressor();

    // Clamps the level into 1..9 and applies it to the following messages.
    int setLevel(int level);

    // Returns 0 on success, -4 (Z_MEM_ERROR) when memory ran out, or another
    // zlib status on a codec failure.
    int compress(const char * src, int src_size, std::string & dest);

    // Size of the output buffer kept between calls; 0 before the first call.
    int outputBufferSize() const;

  private:
    GZCompressor(const GZCompressor &) = delete;
    GZCompressor & operator=(const GZCompressor &) = delete;

    std::unique_ptr<GZCompressorImpl> M_impl;
};

}  // namespace vesk

#endif

#ifndef VESK_COMPRESSION_GZ_DECOMPRESSOR_H
#define VESK_COMPRESSION_GZ_DECOMPRESSOR_H

#include <memory>
#include <string>

namespace vesk {

struct GZDecompressorImpl;

// Decompresses each message as one self-contained zlib stream, ended either by
// a sync flush (as the simulator sends them) or by a regular stream end.
class GZDecompressor {
  public:
    GZDecompressor();
    ~GZDecompressor();

    // Returns 0 on success, -4 (Z_MEM_ERROR) when memory ran out, or another
    // zlib status (such as -3, Z_DATA_ERROR) for input that is not a zlib stream.
    int decompress(const char * src, int src_size, std::string & dest);

    // Size of the output buffer kept between calls; 0 before the first call.
    int outputBufferSize() const;

  private:
    GZDecompressor(const GZDecompressor &) = delete;
    GZDecompressor & operator=(const GZDecompressor &) = delete;

    std::unique_ptr<GZDecompressorImpl> M_impl;
};

}  // namespace vesk

#endif

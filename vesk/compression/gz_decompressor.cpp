/*
 * Decodes each message as a standalone zlib stream, keeping one inflate stream per decompressor.
 * The constructor initialises that stream once. decompress runs the shared buffered loop with an
 * inflate step and resets the stream after every message. A failed initialisation is remembered
 * and returned by every later call.
 */
#include "vesk/compression/gz_decompressor.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "vesk/compression/gz_buffered_codec.h"

namespace vesk {

struct GZDecompressorImpl {
    GZDecompressorImpl()
        : M_out_buffer(nullptr), M_out_produced(0), M_out_size(0), M_init_status(Z_OK) {
        std::memset(&M_stream, 0, sizeof(M_stream));
        M_stream.zalloc = Z_NULL;
        M_stream.zfree = Z_NULL;
        M_stream.opaque = Z_NULL;
        M_stream.next_in = Z_NULL;
        M_stream.avail_in = 0;
        M_init_status = inflateInit(&M_stream);
    }

    ~GZDecompressorImpl() {
        // inflateEnd only runs on a stream that inflateInit accepted.
        if (M_init_status == Z_OK) {
            inflateEnd(&M_stream);
        }
        std::free(M_out_buffer);
    }

    z_stream M_stream;
    char * M_out_buffer;
    int M_out_produced;
    int M_out_size;
    int M_init_status;
};

GZDecompressor::GZDecompressor() : M_impl(new GZDecompressorImpl) {}

GZDecompressor::~GZDecompressor() {}

int GZDecompressor::decompress(const char * src, int src_size, std::string & dest) {
    if (M_impl->M_init_status != Z_OK) {
        dest.clear();
        return M_impl->M_init_status;
    }
    z_stream & stream = M_impl->M_stream;
    // This only sizes the first buffer, e.g. 300 bytes for a 150-byte message; after that the kept
    // buffer is reused and grown by half when it runs full.
    const long first_size = 2L * src_size;
    const int status = gz::runBufferedCodec(*M_impl, first_size, src, src_size, dest, [&stream] {
        const int ret = inflate(&stream, Z_SYNC_FLUSH);
        if (ret == Z_STREAM_END) {
            return gz::STEP_DONE;
        }
        // A sync-flushed stream has no end marker: it is finished when all
        // input is consumed and the output did not fill the buffer.
        if (ret == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            return gz::STEP_DONE;
        }
        // Inflate made no progress and no input remains, as after a step that filled the buffer
        // exactly at the end of the data.
        if (ret == Z_BUF_ERROR && stream.avail_in == 0) {
            return gz::STEP_DONE;
        }
        return ret;
    });
    // Every message is a stream of its own.
    inflateReset(&stream);
    return status;
}

int GZDecompressor::outputBufferSize() const {
    return M_impl->M_out_size;
}

}  // namespace vesk

/*
 * Turns each message into a standalone zlib stream, keeping one deflate stream per compressor. The
 * constructor initialises that stream once. compress runs the shared buffered loop with a deflate
 * step and then resets the stream. A failed initialisation is remembered and returned by every
 * later compress call.
 */
#include "vesk/compression/gz_compressor.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "vesk/compression/gz_buffered_codec.h"

namespace vesk {

struct GZCompressorImpl {
    explicit GZCompressorImpl(int level)
        : M_out_buffer(nullptr), M_out_produced(0), M_out_size(0), M_init_status(Z_OK) {
        std::memset(&M_stream, 0, sizeof(M_stream));
        M_stream.zalloc = Z_NULL;
        M_stream.zfree = Z_NULL;
        M_stream.opaque = Z_NULL;
        M_init_status = deflateInit(&M_stream, level);
    }

    ~GZCompressorImpl() {
        // deflateEnd only runs on a stream that deflateInit accepted.
        if (M_init_status == Z_OK) {
            deflateEnd(&M_stream);
        }
        std::free(M_out_buffer);
    }

    z_stream M_stream;
    char * M_out_buffer;
    int M_out_produced;
    int M_out_size;
    int M_init_status;
};

namespace {

// For example 0 becomes 1 and 12 becomes 9.
int clampLevel(int level) {
    if (level < 1) {
        return 1;
    }
    if (level > 9) {
        return 9;
    }
    return level;
}

}  // namespace

GZCompressor::GZCompressor(int level) : M_impl(new GZCompressorImpl(clampLevel(level))) {}

GZCompressor::~GZCompressor() {}

int GZCompressor::setLevel(int level) {
    if (M_impl->M_init_status == Z_OK) {
        deflateParams(&M_impl->M_stream, clampLevel(level), Z_DEFAULT_STRATEGY);
    }
    return 0;
}

int GZCompressor::compress(const char * src, int src_size, std::string & dest) {
    if (M_impl->M_init_status != Z_OK) {
        dest.clear();
        return M_impl->M_init_status;
    }
    z_stream & stream = M_impl->M_stream;
    // This only sizes the first buffer: a 1000-byte message gives 1000 * 1.01 + 12 = 1022 bytes,
    // and later calls reuse and grow the kept buffer.
    const long first_size = static_cast<long>(src_size * 1.01 + 12);
    const int status = gz::runBufferedCodec(*M_impl, first_size, src, src_size, dest, [&stream] {
        // The sync flush is complete once deflate leaves output space unused,
        // or has nothing left to do after filling the buffer exactly.
        const int ret = deflate(&stream, Z_SYNC_FLUSH);
        if (ret == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            return gz::STEP_DONE;
        }
        // Deflate made no progress and no input is left, as after a step that filled the buffer
        // exactly, so the flush is already complete.
        if (ret == Z_BUF_ERROR && stream.avail_in == 0) {
            return gz::STEP_DONE;
        }
        return ret;
    });
    // Every message starts a new stream with its own header.
    deflateReset(&stream);
    return status;
}

int GZCompressor::outputBufferSize() const {
    return M_impl->M_out_size;
}

}  // namespace vesk

#ifndef VESK_COMPRESSION_GZ_BUFFERED_CODEC_H
#define VESK_COMPRESSION_GZ_BUFFERED_CODEC_H

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace vesk {
namespace gz {

// Returned by a codec step once the message has been completely processed.
const int STEP_DONE = Z_STREAM_END;

// The buffer management shared by the compressor and the decompressor, over
// their implementation records (members M_stream, M_out_buffer, M_out_produced,
// M_out_size). The output buffer is allocated on the first call, sized from
// that message, grown by half whenever it runs full and reused afterwards.
// Runs step() over src until it reports something other than Z_OK and copies
// the output into dest. Returns Z_OK when the step finished the message
// (STEP_DONE), otherwise the step's status or Z_MEM_ERROR.
template <typename Impl, typename Step>
int runBufferedCodec(Impl & out, long first_size, const char * src, int src_size,
                     std::string & dest, Step step) {
    z_stream & stream = out.M_stream;
    dest.clear();
    if (src_size < 0 || (src == nullptr && src_size > 0)) {
        return Z_STREAM_ERROR;
    }
    if (out.M_out_buffer == nullptr) {
        if (first_size > INT_MAX) {
            return Z_MEM_ERROR;
        }
        // A buffer of at least one byte, so that growing by half always adds room.
        const int size = first_size < 1 ? 1 : static_cast<int>(first_size);
        out.M_out_buffer = static_cast<char *>(std::malloc(size));
        if (out.M_out_buffer == nullptr) {
            return Z_MEM_ERROR;
        }
        out.M_out_size = size;
        stream.next_out = reinterpret_cast<Bytef *>(out.M_out_buffer);
        stream.avail_out = static_cast<uInt>(out.M_out_size);
    }

    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(src));
    stream.avail_in = static_cast<uInt>(src_size);
    const uLong total_out_before = stream.total_out;

    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_out == 0) {
            const int extra = out.M_out_size / 2 < 1 ? 1 : out.M_out_size / 2;
            char * grown =
                out.M_out_size > INT_MAX - extra
                    ? nullptr
                    : static_cast<char *>(std::realloc(out.M_out_buffer, out.M_out_size + extra));
            if (grown == nullptr) {
                status = Z_MEM_ERROR;
                break;
            }
            out.M_out_buffer = grown;
            stream.next_out = reinterpret_cast<Bytef *>(out.M_out_buffer + out.M_out_size);
            stream.avail_out += static_cast<uInt>(extra);
            out.M_out_size += extra;
        }
        status = step();
    }

    out.M_out_produced = static_cast<int>(stream.total_out - total_out_before);
    dest.assign(out.M_out_buffer, static_cast<std::string::size_type>(out.M_out_produced));
    out.M_out_produced = 0;
    stream.next_out = reinterpret_cast<Bytef *>(out.M_out_buffer);
    stream.avail_out = static_cast<uInt>(out.M_out_size);
    return status == STEP_DONE ? Z_OK : status;
}

}  // namespace gz
}  // namespace vesk

#endif

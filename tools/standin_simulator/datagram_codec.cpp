/*
 * Holds one zlib deflate stream and one inflate stream for the codec's lifetime; each compress or
 * decompress call runs a whole datagram through its stream with a sync flush and then resets it,
 * so no datagram depends on an earlier one. A stream that failed to initialise makes every later
 * call in that direction return false with empty output.
 */
#include "tools/standin_simulator/datagram_codec.h"

#include <cstring>

namespace standin {

DatagramCodec::DatagramCodec(int level) {
    // Zeroing leaves zalloc, zfree and opaque null, which tells zlib to use its default allocator.
    std::memset(&M_deflate, 0, sizeof(M_deflate));
    std::memset(&M_inflate, 0, sizeof(M_inflate));
    M_deflate_ok = deflateInit(&M_deflate, level) == Z_OK;
    M_inflate_ok = inflateInit(&M_inflate) == Z_OK;
}

DatagramCodec::~DatagramCodec() {
    if (M_deflate_ok) {
        deflateEnd(&M_deflate);
    }
    if (M_inflate_ok) {
        inflateEnd(&M_inflate);
    }
}

bool DatagramCodec::hasZlibHeader(const char * data, int size) {
    if (size < 2) {
        return false;
    }
    const unsigned cmf = static_cast<unsigned char>(data[0]);
    const unsigned flg = static_cast<unsigned char>(data[1]);
    // The low nibble of the first byte must name deflate, its high nibble at most 7, and the two
    // bytes read as one big-endian number must divide by 31: for 0x78 0x9C, 120 * 256 + 156 =
    // 30876 = 31 * 996.
    return (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

bool DatagramCodec::compress(const std::string & text, std::string * out) {
    out->clear();
    if (!M_deflate_ok) {
        return false;
    }
    char buf[4096];
    M_deflate.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    M_deflate.avail_in = static_cast<uInt>(text.size());
    int rc = Z_OK;
    // Output drains 4096 bytes at a time; a buffer filled to the end may mean more is pending, so
    // deflate runs again until it leaves room.
    do {
        M_deflate.next_out = reinterpret_cast<Bytef *>(buf);
        M_deflate.avail_out = sizeof(buf);
        rc = deflate(&M_deflate, Z_SYNC_FLUSH);
        out->append(buf, sizeof(buf) - M_deflate.avail_out);
    } while (rc == Z_OK && M_deflate.avail_out == 0);
    // Reset keeps the allocated state but starts the next datagram with a fresh header and empty
    // history.
    deflateReset(&M_deflate);
    return rc == Z_OK;
}

bool DatagramCodec::decompress(const char * data, int size, std::string * out) {
    out->clear();
    if (!M_inflate_ok || !hasZlibHeader(data, size)) {
        return false;
    }
    char buf[4096];
    M_inflate.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    M_inflate.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    do {
        M_inflate.next_out = reinterpret_cast<Bytef *>(buf);
        M_inflate.avail_out = sizeof(buf);
        // Inflating stops once MAX_TEXT bytes are out, even if more could follow; the overshoot,
        // less than one buffer, is cut below.
        rc = inflate(&M_inflate, Z_SYNC_FLUSH);
        out->append(buf, sizeof(buf) - M_inflate.avail_out);
    } while (rc == Z_OK && M_inflate.avail_out == 0 &&
             out->size() < static_cast<std::string::size_type>(MAX_TEXT));
    inflateReset(&M_inflate);
    if (out->size() > static_cast<std::string::size_type>(MAX_TEXT)) {
        out->resize(MAX_TEXT);
    }
    // Z_BUF_ERROR only says no more progress was possible: the stream ended
    // without a trailer, as the simulator's own datagrams do.
    const bool good = rc == Z_OK || rc == Z_STREAM_END || (rc == Z_BUF_ERROR && !out->empty());
    // A failed inflate leaves no partial text behind.
    if (!good) {
        out->clear();
    }
    return good;
}

}  // namespace standin

#ifndef VESK_STANDIN_SIMULATOR_DATAGRAM_CODEC_H
#define VESK_STANDIN_SIMULATOR_DATAGRAM_CODEC_H

#include <zlib.h>

#include <string>

namespace standin {

// The simulator's compressed exchange: every datagram is one zlib stream of
// its own (2-byte header, deflate data, closing sync flush, no Adler-32
// trailer), and both codecs are reset after each datagram.
class DatagramCodec {
  public:
    // Inflated datagrams longer than this are cut; a bound against bombs.
    static constexpr int MAX_TEXT = 65536;

    explicit DatagramCodec(int level);
    ~DatagramCodec();
    DatagramCodec(const DatagramCodec &) = delete;
    DatagramCodec & operator=(const DatagramCodec &) = delete;

    bool ok() const { return M_deflate_ok && M_inflate_ok; }

    bool compress(const std::string & text, std::string * out);
    // False for a datagram that is not a zlib stream of its own.
    bool decompress(const char * data, int size, std::string * out);

    static bool hasZlibHeader(const char * data, int size);

  private:
    z_stream M_deflate;
    z_stream M_inflate;
    bool M_deflate_ok;
    bool M_inflate_ok;
};

}  // namespace standin

#endif

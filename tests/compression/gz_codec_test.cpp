/*
 * Tests GZCompressor and GZDecompressor against zlib itself and against datagrams recorded from
 * the simulator. inflateFresh decodes each compressed message with a new inflater, which shows
 * that every message stands alone. noise gives input that deflate cannot shrink, and sampleText
 * gives input it shrinks well. The tests pin the wire format, round trips, recovery after bad
 * input, the clamping of the level, and the sizes at which both codecs' output buffers start and
 * grow.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/compression/real_datagrams.h"
#include "vesk/compression/gz_compressor.h"
#include "vesk/compression/gz_decompressor.h"

namespace vesk {

namespace {

// The four bytes a zlib sync flush ends with, an empty stored block; every compressed message must
// end with them.
const std::string SYNC_MARKER("\x00\x00\xff\xff", 4);

// Inflates one datagram with a fresh zlib inflater, as the simulator does.
// Returns false unless the whole input is accepted.
bool inflateFresh(const std::string & bytes, std::string * text) {
    z_stream s;
    std::memset(&s, 0, sizeof(s));
    if (inflateInit(&s) != Z_OK) {
        return false;
    }
    // The output space is twenty times the input plus 1024. ok demands space left over, so output
    // that fills the buffer and may have been cut short counts as failure. It also demands that
    // all input is consumed.
    std::vector<char> out(bytes.size() * 20 + 1024);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    // Under a sync flush, a stream without the Adler-32 trailer decodes fully and gives Z_OK; a
    // finished stream gives Z_STREAM_END.
    const int ret = inflate(&s, Z_SYNC_FLUSH);
    const bool ok = (ret == Z_OK || ret == Z_STREAM_END) && s.avail_in == 0 && s.avail_out != 0;
    text->assign(out.data(), out.size() - s.avail_out);
    inflateEnd(&s);
    return ok;
}

std::string compressWith(int level, const std::string & text) {
    GZCompressor compressor(level);
    std::string out;
    EXPECT_EQ(0, compressor.compress(text.data(), static_cast<int>(text.size()), out));
    return out;
}

// Bytes that deflate cannot shrink.
std::string noise(std::string::size_type size) {
    std::string out;
    // A linear congruential generator with a fixed seed, so the noise is the same on every run;
    // each byte comes from bit 16 up of the state.
    unsigned int x = 12345;
    for (std::string::size_type i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out.push_back(static_cast<char>(x >> 16));
    }
    return out;
}

std::string sampleText(std::string::size_type size) {
    std::string out;
    for (int i = 0; out.size() < size; ++i) {
        // Entry i names player i % 11 + 1 at -i, so i = 12 gives player 2 and -12. The repetition
        // is what deflate shrinks, and resize cuts the last entry to the exact size.
        out += "((p \"ORVANE2007\" " + std::to_string(i % 11 + 1) + ") -" + std::to_string(i) +
               " 37 0 0 0 0) ";
    }
    out.resize(size);
    return out;
}

}  // namespace

TEST(GZCodecTest, EachMessageIsAStandaloneSyncFlushedZlibStream) {
    GZCompressor compressor(3);
    // The first two sizes include the trailing NUL. The repeated message and the empty one check
    // that nothing from one message carries into the next.
    const std::vector<std::string> messages = {std::string("(init (version 9.4))", 21),
                                               std::string("(eye on)", 9),
                                               std::string("(eye on)", 9),
                                               std::string(),
                                               sampleText(20000),
                                               noise(5000)};
    for (const std::string & message : messages) {
        SCOPED_TRACE(message.size());
        std::string bytes;
        ASSERT_EQ(0, compressor.compress(message.data(), static_cast<int>(message.size()), bytes));
        // At least the two header bytes and the four-byte marker, even for empty input.
        ASSERT_GE(bytes.size(), 6u);
        // A zlib header of its own in every datagram, no Adler-32 trailer.
        EXPECT_EQ('\x78', bytes[0]);
        // The two header bytes, read as a big-endian number, must be a multiple of 31, as the zlib
        // header check requires.
        EXPECT_EQ(0, ((static_cast<unsigned char>(bytes[0]) << 8) |
                      static_cast<unsigned char>(bytes[1])) %
                         31);
        EXPECT_EQ(SYNC_MARKER, bytes.substr(bytes.size() - 4));
        std::string text;
        ASSERT_TRUE(inflateFresh(bytes, &text));
        EXPECT_EQ(message, text);
    }
}

TEST(GZCodecTest, RoundTripsThroughTheDecompressor) {
    GZCompressor compressor(9);
    GZDecompressor decompressor;
    // Small first messages keep the buffers small, so the later ones make them grow.
    const std::vector<std::string> messages = {std::string("(ok)", 5), std::string(),
                                               sampleText(100000), noise(30000),
                                               std::string("(see_global 0)", 15)};
    for (const std::string & message : messages) {
        SCOPED_TRACE(message.size());
        std::string bytes;
        std::string text;
        ASSERT_EQ(0, compressor.compress(message.data(), static_cast<int>(message.size()), bytes));
        // One decompressor takes every message in turn, so the state it keeps after each must
        // still decode the next.
        ASSERT_EQ(0, decompressor.decompress(bytes.data(), static_cast<int>(bytes.size()), text));
        EXPECT_EQ(message, text);
    }
}

TEST(GZCodecTest, DecodesDatagramsRecordedFromTheSimulator) {
    const std::vector<testing_data::RealDatagram> datagrams = testing_data::loadRealDatagrams();
    // The recordings hold six datagrams, and each decoded text ends with the NUL the simulator
    // sends.
    ASSERT_EQ(6u, datagrams.size());
    GZDecompressor decompressor;
    for (const testing_data::RealDatagram & d : datagrams) {
        std::string text;
        EXPECT_EQ(0,
                  decompressor.decompress(d.bytes.data(), static_cast<int>(d.bytes.size()), text));
        EXPECT_EQ(d.text, text);
        EXPECT_EQ('\0', text[text.size() - 1]);
    }
}

TEST(GZCodecTest, DecodesStreamsEndedWithFinish) {
    const std::string message = sampleText(3000);
    // compress2 ends the stream with a finish and an Adler-32 trailer, unlike the compressor's
    // sync flush; the decompressor must accept this form as well.
    uLongf size = compressBound(static_cast<uLong>(message.size()));
    std::vector<Bytef> bytes(size);
    ASSERT_EQ(Z_OK, compress2(bytes.data(), &size, reinterpret_cast<const Bytef *>(message.data()),
                              static_cast<uLong>(message.size()), 6));
    GZDecompressor decompressor;
    std::string text;
    EXPECT_EQ(0, decompressor.decompress(reinterpret_cast<const char *>(bytes.data()),
                                         static_cast<int>(size), text));
    EXPECT_EQ(message, text);
}

TEST(GZCodecTest, RejectedInputDoesNotSpoilTheNextMessage) {
    GZDecompressor decompressor;
    std::string text = "stale";
    const std::string plain("(see_global 0)", 15);
    // Plain text has no zlib header, so it is refused with Z_DATA_ERROR and the output is cleared.
    // The valid message that follows must still decode, so a failure cannot leave the decompressor
    // stuck.
    EXPECT_EQ(Z_DATA_ERROR,
              decompressor.decompress(plain.data(), static_cast<int>(plain.size()), text));
    EXPECT_EQ("", text);

    const std::string bytes = compressWith(1, plain);
    EXPECT_EQ(0, decompressor.decompress(bytes.data(), static_cast<int>(bytes.size()), text));
    EXPECT_EQ(plain, text);
}

TEST(GZCodecTest, LevelIsClampedIntoOneToNine) {
    const std::string text = sampleText(2000);
    const std::string level1 = compressWith(1, text);
    const std::string level9 = compressWith(9, text);
    // The header's second byte names the level class: 01 for 0..1, da for 7..9.
    EXPECT_EQ('\x01', level1[1]);
    EXPECT_EQ('\xda', level9[1]);
    // Levels of 0 and below come out byte for byte as level 1, and 12 as level 9, so out-of-range
    // levels are clamped, not passed to zlib.
    EXPECT_EQ(level1, compressWith(0, text));
    EXPECT_EQ(level1, compressWith(-1, text));  // not zlib's default level
    EXPECT_EQ(level1, compressWith(-3, text));
    EXPECT_EQ(level9, compressWith(12, text));

    GZCompressor compressor(1);
    // setLevel clamps in the same way and returns 0 even for out-of-range values.
    EXPECT_EQ(0, compressor.setLevel(12));
    std::string out;
    ASSERT_EQ(0, compressor.compress(text.data(), static_cast<int>(text.size()), out));
    EXPECT_EQ(level9, out);
    EXPECT_EQ(0, compressor.setLevel(-7));
    ASSERT_EQ(0, compressor.compress(text.data(), static_cast<int>(text.size()), out));
    EXPECT_EQ(level1, out);
}

TEST(GZCodecTest, CompressorBufferIsSizedFromTheFirstMessageAndGrowsByHalf) {
    GZCompressor compressor(6);
    EXPECT_EQ(0, compressor.outputBufferSize());
    std::string out;
    const std::string first = sampleText(100);
    ASSERT_EQ(0, compressor.compress(first.data(), 100, out));
    EXPECT_EQ(113, compressor.outputBufferSize());  // 100 * 1.01 + 12, truncated

    // About 161 bytes of output: more than 113, less than 113 + 56.
    const std::string second = noise(150);
    ASSERT_EQ(0, compressor.compress(second.data(), 150, out));
    EXPECT_GT(out.size(), 113u);
    // 113 grows once by half of itself, 113 / 2 = 56 truncated, to 169.
    EXPECT_EQ(169, compressor.outputBufferSize());

    // A small message reuses the buffer.
    ASSERT_EQ(0, compressor.compress(first.data(), 100, out));
    // The 100-byte message fits in 169 bytes, so the buffer keeps its size, and the output still
    // inflates to the message.
    EXPECT_EQ(169, compressor.outputBufferSize());
    std::string text;
    ASSERT_TRUE(inflateFresh(out, &text));
    EXPECT_EQ(first, text);
}

TEST(GZCodecTest, DecompressorBufferIsTwiceTheFirstInputAndGrowsByHalf) {
    const std::string first = compressWith(6, noise(50));
    const int first_size = static_cast<int>(first.size());
    GZDecompressor decompressor;
    std::string text;
    ASSERT_EQ(0, decompressor.decompress(first.data(), first_size, text));
    // Twice the first input's compressed size: a 60-byte first input would give 120.
    const int size = 2 * first_size;
    EXPECT_EQ(size, decompressor.outputBufferSize());

    // One byte more than the buffer holds makes it grow by half exactly once.
    const std::string second_text = noise(static_cast<std::string::size_type>(size) + 1);
    const std::string second = compressWith(6, second_text);
    ASSERT_EQ(0, decompressor.decompress(second.data(), static_cast<int>(second.size()), text));
    EXPECT_EQ(second_text, text);
    // In that example, 121 bytes of text exceed the 120-byte buffer by one, and a single growth by
    // half gives 180.
    EXPECT_EQ(size + size / 2, decompressor.outputBufferSize());
}

TEST(GZCodecTest, EmptyFirstInputStillLetsTheBufferGrow) {
    GZDecompressor decompressor;
    std::string text = "stale";
    // Twice an empty input is zero, and half of zero adds nothing, so this checks that the buffer
    // still reaches the size the next 500-byte text needs.
    EXPECT_EQ(0, decompressor.decompress("", 0, text));
    EXPECT_EQ("", text);

    const std::string message = sampleText(500);
    const std::string bytes = compressWith(6, message);
    EXPECT_EQ(0, decompressor.decompress(bytes.data(), static_cast<int>(bytes.size()), text));
    EXPECT_EQ(message, text);
}

}  // namespace vesk

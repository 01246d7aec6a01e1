#ifndef VESK_BENCH_BENCH_SETUP_H
#define VESK_BENCH_BENCH_SETUP_H

#include <streambuf>
#include <string>
#include <vector>

namespace vesk {
namespace bench {

// Protocol version of every benchmark message.
const double VERSION = 9.4;

// The real server_param message, with synch_mode set as asked.
std::string serverParamMessage(bool synch);

// Parses the real handshake into the process-wide parameter sets and the
// player type set, as the trainer does after "(init ok)". Once per process:
// the type set takes no type twice.
void loadRealHandshake();

// see_global texts of consecutive cycles of one game, 22 players. The
// cycle in the text is `first_cycle` + index.
std::vector<std::string> seeGlobalSeries(std::size_t count, long first_cycle, bool ball_at_player,
                                         bool exponents = true);

// The 22-player see_global that the single-message benchmarks read: six
// significant digits, negative values, no exponents.
const std::string & fullSeeGlobal();

// The same cycle with the exponents %g writes for players coming to rest.
const std::string & fullSeeGlobalWithExponents();

// Swallows what it is given; stands in for standard output so that the
// trainer's lines are written but do not flood the benchmark's table.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

}  // namespace bench
}  // namespace vesk

#endif

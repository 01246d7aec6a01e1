#ifndef VESK_BENCH_REAL_MESSAGES_H
#define VESK_BENCH_REAL_MESSAGES_H

namespace vesk {
namespace bench {

const int REAL_PLAYER_TYPE_COUNT = 18;

// What the real simulator sends a protocol-9.4 trainer after "(init ok)",
// without the terminating NUL.
extern const char * const REAL_SERVER_PARAM_V9;
extern const char * const REAL_PLAYER_PARAM_V9;
extern const char * const REAL_PLAYER_TYPES_V9[REAL_PLAYER_TYPE_COUNT];

}  // namespace bench
}  // namespace vesk

#endif

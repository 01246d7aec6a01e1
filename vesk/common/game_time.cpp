// GameTime is header-only; this unit keeps the library target non-empty on
// every checkout.
#include "vesk/common/game_time.h"

// GlobalBallObject is header-only; this unit pairs with its header.
#include "vesk/world/global_ball_object.h"

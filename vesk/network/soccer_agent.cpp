#include "vesk/network/soccer_agent.h"

namespace vesk {

bool SoccerAgent::isOffline = false;
bool SoccerAgent::isOfflineFinished = false;

}  // namespace vesk

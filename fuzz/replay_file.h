#ifndef VESK_FUZZ_REPLAY_FILE_H
#define VESK_FUZZ_REPLAY_FILE_H

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"

namespace vesk {
namespace fuzz {

// Writes content as the client's replay file "msg_logs/DEBUG.log" in a
// private directory and works there until destroyed, when the previous
// working directory is restored.
class ReplayFile {
  public:
    explicit ReplayFile(const std::string & content) {
        static const std::string S_dir = [] {
            char dir[] = "/tmp/vesk-replay-XXXXXX";
            VESK_FUZZ_CHECK(mkdtemp(dir) != nullptr);
            VESK_FUZZ_CHECK(::mkdir((std::string(dir) + "/msg_logs").c_str(), 0700) == 0);
            return std::string(dir);
        }();
        std::ofstream out(S_dir + "/msg_logs/DEBUG.log", std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        VESK_FUZZ_CHECK(!out.fail());
        VESK_FUZZ_CHECK(::getcwd(M_previous_dir, sizeof(M_previous_dir)) != nullptr);
        VESK_FUZZ_CHECK(::chdir(S_dir.c_str()) == 0);
    }
    ~ReplayFile() { VESK_FUZZ_CHECK(::chdir(M_previous_dir) == 0); }

  private:
    ReplayFile(const ReplayFile &) = delete;
    ReplayFile & operator=(const ReplayFile &) = delete;

    char M_previous_dir[PATH_MAX];
};

// Initialises agent for an offline run of client, with extra arguments.
inline void startOffline(BasicClient * client, SoccerAgent * agent, const char * option = nullptr,
                         const char * value = nullptr) {
    const char * argv[] = {"trainer", "--offline", option, value};
    const int argc = option != nullptr && value != nullptr ? 4 : 2;
    SoccerAgent::isOffline = false;
    SoccerAgent::isOfflineFinished = false;
    VESK_FUZZ_CHECK(agent->init(client, argc, argv));
    VESK_FUZZ_CHECK(SoccerAgent::isOffline);
}

// The offline flags are process-wide; the next run starts from scratch.
inline void endOffline() {
    SoccerAgent::isOffline = false;
    SoccerAgent::isOfflineFinished = false;
}

}  // namespace fuzz
}  // namespace vesk

#endif

#ifndef VESK_FUZZ_REPLAY_FILE_H
#define VESK_FUZZ_REPLAY_FILE_H

#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"

namespace vesk {
namespace fuzz {

// Writes content as a replay file in a private directory, made once per
// process and overwritten by each input.
class ReplayFile {
  public:
    explicit ReplayFile(const std::string & content) : M_path(directory() + "/replay.log") {
        std::ofstream out(M_path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        VESK_FUZZ_CHECK(!out.fail());
    }

    const std::string & path() const { return M_path; }

  private:
    ReplayFile(const ReplayFile &) = delete;
    ReplayFile & operator=(const ReplayFile &) = delete;

    static const std::string & directory() {
        static const std::string S_dir = [] {
            char dir[] = "/tmp/vesk-replay-XXXXXX";
            VESK_FUZZ_CHECK(mkdtemp(dir) != nullptr);
            return std::string(dir);
        }();
        return S_dir;
    }

    std::string M_path;
};

// Initialises agent for an offline run of client that replays file, with
// extra arguments.
inline void startOffline(BasicClient * client, SoccerAgent * agent, const ReplayFile & file,
                         const char * option = nullptr, const char * value = nullptr) {
    const char * argv[] = {"trainer", "--offline", option, value};
    const int argc = option != nullptr && value != nullptr ? 4 : 2;
    client->setReplayFile(file.path());
    VESK_FUZZ_CHECK(agent->init(client, argc, argv));
    VESK_FUZZ_CHECK(client->isOffline());
}

}  // namespace fuzz
}  // namespace vesk

#endif

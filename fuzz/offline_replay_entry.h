#ifndef VESK_FUZZ_OFFLINE_REPLAY_ENTRY_H
#define VESK_FUZZ_OFFLINE_REPLAY_ENTRY_H

#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/replay_file.h"
#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"

namespace vesk {
namespace fuzz {

typedef std::vector<std::vector<std::string> > Batches;

// Records what each wake-up of the replay delivers.
class ReplayRecorder : public SoccerAgent {
  public:
    Batches batches;

  protected:
    bool initImpl(CmdLineParser &) override { return true; }

  public:
    bool handleStart() override { return true; }
    void handleMessage() override {
        batches.push_back(std::vector<std::string>());
        while (M_client->recvMessage() > 0) {
            batches.back().push_back(M_client->message());
        }
    }
    void handleTimeout(int, int) override {}
    void handleExit() override {}
};

// What the replay must deliver: one message per line up to its first NUL,
// lines longer than the receive buffer dropped, batches cut at the marker.
inline Batches expectedBatches(const std::string & file) {
    Batches batches(1);
    std::string::size_type start = 0;
    while (start < file.size()) {
        std::string::size_type end = file.find('\n', start);
        if (end == std::string::npos) {
            end = file.size();
        }
        const std::string line = file.substr(start, end - start);
        start = end + 1;
        if (line == "ENDOFCHARZUV") {
            batches.push_back(std::vector<std::string>());
        } else if (line.size() < static_cast<size_t>(BasicClient::BUFFER_SIZE)) {
            batches.back().push_back(line.c_str());
        }
    }
    return batches;
}

inline Batches withoutEmpty(const Batches & batches) {
    Batches result;
    for (const std::vector<std::string> & batch : batches) {
        if (!batch.empty()) {
            result.push_back(batch);
        }
    }
    return result;
}

inline Batches replay(const std::string & file, int compression_level) {
    const ReplayFile replay_file(file);
    BasicClient client;
    ReplayRecorder agent;
    startOffline(&client, &agent, replay_file);
    client.setCompressionLevel(compression_level);
    client.run(&agent);
    return agent.batches;
}

// The input is the replay file.
inline void offlineReplay(const uint8_t * data, size_t size) {
    const std::string file = bytes(data, size);
    const Batches expected = withoutEmpty(expectedBatches(file));
    VESK_FUZZ_CHECK(withoutEmpty(replay(file, 0)) == expected);

    // Compressed, every line goes through the decompressor: the same number
    // of messages in the same batches, whatever they inflate to.
    const Batches inflated = replay(file, 3);
    size_t expected_count = 0;
    for (const std::vector<std::string> & batch : expected) {
        expected_count += batch.size();
    }
    size_t count = 0;
    for (const std::vector<std::string> & batch : inflated) {
        count += batch.size();
    }
    VESK_FUZZ_CHECK(count == expected_count);
}

}  // namespace fuzz
}  // namespace vesk

#endif

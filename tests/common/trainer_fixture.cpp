/*
 * Starts the fixture's trainer against the loopback peer. It builds a command line whose host and
 * port name the peer, runs init and handleStart with their diagnostics captured, and asserts that
 * the peer receives the init message.
 */
#include "tests/common/trainer_fixture.h"

namespace vesk {
namespace test_support {

void TrainerFixture::start(const std::vector<std::string> & extra) {
    std::vector<std::string> args = {"trainer", "--host", "127.0.0.1", "--port",
                                     std::to_string(M_peer.port())};
    args.insert(args.end(), extra.begin(), extra.end());
    // The pointers point into args, which outlives the init call that reads them.
    std::vector<const char *> argv;
    for (const std::string & a : args) {
        argv.push_back(a.c_str());
    }
    bool started = false;
    M_start_output = captureDiagnostics([&] {
        started = M_trainer.init(&M_client, static_cast<int>(argv.size()), argv.data()) &&
                  M_trainer.handleStart();
    });
    ASSERT_TRUE(started);
    // The peer learns where the trainer writes from.
    ASSERT_EQ(0u, M_peer.receive().find("(init (version "));
}

}  // namespace test_support
}  // namespace vesk

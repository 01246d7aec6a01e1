// standin_simulator: a small peer that speaks the soccer simulator's trainer
// port, so that the trainer can run end to end without the real simulator.
#include <iostream>

#include "tools/standin_simulator/options.h"
#include "tools/standin_simulator/simulator.h"

int main(int argc, char ** argv) {
    standin::Options options;
    if (!options.parse(argc, argv, std::cerr)) {
        std::cerr << "Try standin_simulator --help.\n";
        return standin::Simulator::EXIT_ERROR;
    }
    if (options.help()) {
        standin::Options::printHelp(std::cout);
        return 0;
    }
    standin::Simulator simulator(options);
    return simulator.run();
}

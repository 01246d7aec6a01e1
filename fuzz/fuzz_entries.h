#ifndef VESK_FUZZ_FUZZ_ENTRIES_H
#define VESK_FUZZ_FUZZ_ENTRIES_H

#include <cstddef>
#include <cstdint>

#include "fuzz/game_mode_entry.h"
#include "fuzz/gz_decompressor_entry.h"
#include "fuzz/offline_replay_entry.h"
#include "fuzz/option_parsers_entry.h"
#include "fuzz/param_message_entry.h"
#include "fuzz/player_type_entry.h"
#include "fuzz/record_reader_entry.h"
#include "fuzz/trainer_parse_entry.h"
#include "fuzz/visual_sensor_entry.h"

namespace vesk {
namespace fuzz {

typedef void (*Entry)(const uint8_t * data, size_t size);

// Every fuzz target by name: the name is also the directory of its seed
// corpus (fuzz/corpus/<name>) and of its kept findings (fuzz/regressions/<name>).
struct NamedEntry {
    const char * name;
    Entry entry;
};

const NamedEntry ENTRIES[] = {
    {"trainer_parse", &trainerParse},   {"visual_sensor", &visualSensor},
    {"param_message", &paramMessage},   {"player_type", &playerType},
    {"game_mode", &gameMode},           {"option_parsers", &optionParsers},
    {"offline_replay", &offlineReplay}, {"gz_decompressor", &gzDecompressor},
    {"record_reader", &recordReader},
};

}  // namespace fuzz
}  // namespace vesk

#endif

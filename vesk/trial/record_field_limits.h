#ifndef VESK_TRIAL_RECORD_FIELD_LIMITS_H
#define VESK_TRIAL_RECORD_FIELD_LIMITS_H

#include <cstddef>
#include <string>

namespace vesk {

// What the fields of a statistics record may hold: generous bounds that no
// real run goes beyond. The writer leaves out a number outside them (naming
// it in the record) and the reader refuses one, so whatever a run writes can
// be read back and nothing absurd reaches a report.
//
//   positions (place_x/y, ball_x/y, player_x/y_at_shot,
//              ball_start_x/y)                              -1000 to 1000 m
//   speeds (shot, seen, adaptive, range ends, thresholds)  0 to 100 m/cycle
//   velocities (ball_start_vx/vy)                          -100 to 100 m/cycle
//   angles (shot_dir, seen_shot_dir, angle_to_bearing)     -360 to 360 degrees
//   distances (player_dist, dist_at_shot, kickable_area)   0 to 2000 m
//   trial 1 to 999999999; shot_cycle, start_cycle, cycles, trial_cycles
//   0 to 999999999
//   unum, kicker_unum 1 to 11; player_type 0 to 999; seed -1 and above
//   slope 0 to 1e9 per m/cycle; ceiling 0 to 1; version 1 to 1000
//
// A trial's own values (the "vars" of a record): at most MAX_VARS of them,
// each named by 1 to MAX_VAR_NAME_LENGTH letters, digits and '_' (not
// beginning with a digit), a text of at most MAX_VAR_TEXT_LENGTH bytes or a
// number within [-VAR_NUMBER_MAX, VAR_NUMBER_MAX]. The writer leaves out a
// number beyond that, naming it "vars.NAME" in the record.
const std::size_t MAX_VARS = 32;
const std::size_t MAX_VAR_NAME_LENGTH = 64;
const std::size_t MAX_VAR_TEXT_LENGTH = 256;
// Every whole number up to it is exact in a double.
const double VAR_NUMBER_MAX = 1e15;

// Whether `name` is a field of a record (a number or a text).
bool isRecordField(const std::string & name);
// Whether `name` is a number field: only those can be left out.
bool isNumberField(const std::string & name);
// Whether `name` is a field for whole numbers.
bool isWholeField(const std::string & name);

// Whether the number field `name` may hold the value; false for anything
// else, non-finite values included.
bool acceptsWhole(const std::string & name, long long value);
bool acceptsReal(const std::string & name, double value);

// The bounds of a number field as "[LOW, HIGH]" (empty for other names), for
// messages.
std::string fieldBoundsText(const std::string & name);

// Whether a threshold estimate lies within the run's speed range [min, max]
// (a rounding's width beyond its ends is still inside). A range that is not
// one (min above max) holds no estimate to check: true.
bool withinSpeedRange(double value, double min, double max);

// Whether `name` may name a trial's own value, whether a text may be one,
// and whether a number may be written and read as one (false for
// non-finite numbers).
bool isVarName(const std::string & name);
bool acceptsVarText(const std::string & text);
bool acceptsVarNumber(double value);
// The bounds of a var's number as "[LOW, HIGH]", for messages.
std::string varBoundsText();

// Whether `source` names a way a player type is known: "start", "set",
// "estimated".
bool isPlayerTypeSource(const std::string & source);

}  // namespace vesk

#endif

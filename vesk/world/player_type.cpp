/*
 * Builds a heterogeneous player type from server defaults, explicit values, a "(player_type ...)"
 * message in named or positional form, or a game-log record, and makes predictions from it. Each
 * constructor sets the stored parameters first and calls initAdditionalParams last, because the
 * kickable area, real top speed and dash distance table are derived from them. The FIELDS table of
 * names and member pointers is shared by both parsers, toStr and print, and M_later_fields_read
 * marks which later-protocol fields came from a message. The prediction methods are const: they
 * read the stored values and the ServerParam passed to each call.
 */
#include "vesk/world/player_type.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>

#include "vesk/common/diagnostics.h"
#include "vesk/common/text_cursor.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/param/player_param.h"
#include "vesk/param/rcg_byte_order.h"
#include "vesk/param/rcg_param_records.h"
#include "vesk/param/server_param.h"

namespace vesk {

namespace {

// Names longer than this do not fit the simulator's 32-byte name buffer and
// are never valid parameter names.
const std::string::size_type MAX_PARAM_NAME_LENGTH = 31;

// A backward dash costs twice its magnitude.
const double BACK_DASH_COST_RATE = 2.0;

// A speed this close to the top speed counts as reaching it.
const double REACH_SPEED_MARGIN = 0.01;

// The kick rate falls by this share of the kick power rate across the whole
// range of the direction (up to MAX_KICK_DIR_DIFF) and of the distance.
const double KICK_DIR_RATE = 0.25;
const double KICK_DIST_RATE = 0.25;
const double MAX_KICK_DIR_DIFF = 180.0;

// A distance this short of a table entry is reached in its cycle.
const double DASH_DISTANCE_TOLERANCE = 0.001;

// Squared speeds this far above the maximum still count as within it.
const double SPEED2_TOLERANCE = 0.0001;

// Stamina a dash costs: a forward power costs itself and a backward one twice its magnitude, so
// power 80 costs 80 and power -50 costs 100.
double dashCost(double dash_power) {
    return dash_power > 0.0 ? dash_power : -BACK_DASH_COST_RATE * dash_power;
}

// Converting a NaN or out-of-range double to int is undefined; counts that
// overflow saturate instead, and a NaN count is 0.
int toIntSaturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    // Truncates toward zero; every caller passes a value already rounded by ceil or floor, so 53.0
    // becomes 53 with nothing lost.
    return static_cast<int>(v);
}

// A parameter value the short road of the cursor does not take (say, in
// hexadecimal): strtod reads it, so that out-of-range text is a read error
// rather than undefined behaviour. A physical parameter is always finite:
// overflowing text, inf and nan are refused.
bool readRealSlow(TextCursor * cursor, double * out) {
    cursor->skipSpace();
    char * end = nullptr;
    const double v = std::strtod(cursor->pos(), &end);
    // When end equals the start, strtod consumed nothing; on either failure the cursor is left
    // where it was.
    if (end == cursor->pos() || !std::isfinite(v)) return false;
    *out = v;
    cursor->advanceTo(end);
    return true;
}

// Optional blanks, then the literal text.
bool expect(TextCursor * cursor, const char * text) {
    cursor->skipSpace();
    return cursor->literal(text);
}

bool readName(TextCursor * cursor, std::string * name) {
    const char * text = nullptr;
    std::size_t len = 0;
    if (!cursor->word(&text, &len)) return false;
    name->assign(text, len);
    return true;
}

}  // namespace

// The order matters: parseV7 assigns its positional values to the first BASIC_FIELD_COUNT entries
// in this order, and entry BASIC_FIELD_COUNT + i owns bit i of M_later_fields_read, so
// kick_power_rate is bit 0 and land_focus_dist_noise_rate is bit 17.
const PlayerType::NamedField PlayerType::FIELDS[PlayerType::FIELD_COUNT] = {
    {"player_speed_max", &PlayerType::M_player_speed_max},
    {"stamina_inc_max", &PlayerType::M_stamina_inc_max},
    {"player_decay", &PlayerType::M_player_decay},
    {"inertia_moment", &PlayerType::M_inertia_moment},
    {"dash_power_rate", &PlayerType::M_dash_power_rate},
    {"player_size", &PlayerType::M_player_size},
    {"kickable_margin", &PlayerType::M_kickable_margin},
    {"kick_rand", &PlayerType::M_kick_rand},
    {"extra_stamina", &PlayerType::M_extra_stamina},
    {"effort_max", &PlayerType::M_effort_max},
    {"effort_min", &PlayerType::M_effort_min},
    {"kick_power_rate", &PlayerType::M_kick_power_rate},
    {"foul_detect_probability", &PlayerType::M_foul_detect_probability},
    {"catchable_area_l_stretch", &PlayerType::M_catchable_area_l_stretch},
    {"unum_far_length", &PlayerType::M_unum_far_length},
    {"unum_too_far_length", &PlayerType::M_unum_too_far_length},
    {"team_far_length", &PlayerType::M_team_far_length},
    {"team_too_far_length", &PlayerType::M_team_too_far_length},
    {"player_max_observation_length", &PlayerType::M_player_max_observation_length},
    {"ball_vel_far_length", &PlayerType::M_ball_vel_far_length},
    {"ball_vel_too_far_length", &PlayerType::M_ball_vel_too_far_length},
    {"ball_max_observation_length", &PlayerType::M_ball_max_observation_length},
    {"flag_chg_far_length", &PlayerType::M_flag_chg_far_length},
    {"flag_chg_too_far_length", &PlayerType::M_flag_chg_too_far_length},
    {"flag_max_observation_length", &PlayerType::M_flag_max_observation_length},
    {"dist_noise_rate", &PlayerType::M_dist_noise_rate},
    {"focus_dist_noise_rate", &PlayerType::M_focus_dist_noise_rate},
    {"land_dist_noise_rate", &PlayerType::M_land_dist_noise_rate},
    {"land_focus_dist_noise_rate", &PlayerType::M_land_focus_dist_noise_rate},
};

PlayerType::PlayerType(const ServerParam & param) {
    setDefaultParams(param);
    initAdditionalParams(param);
}

PlayerType::PlayerType(const ServerParam & param, int id, double player_speed_max,
                       double stamina_inc_max, double player_decay, double inertia_moment,
                       double dash_power_rate, double player_size, double kickable_margin,
                       double kick_rand, double extra_stamina, double effort_max, double effort_min)
    : PlayerType(param, PlayerParam::i(), id, player_speed_max, stamina_inc_max, player_decay,
                 inertia_moment, dash_power_rate, player_size, kickable_margin, kick_rand,
                 extra_stamina, effort_max, effort_min) {}

PlayerType::PlayerType(const ServerParam & param, const PlayerParam & player_param, int id,
                       double player_speed_max, double stamina_inc_max, double player_decay,
                       double inertia_moment, double dash_power_rate, double player_size,
                       double kickable_margin, double kick_rand, double extra_stamina,
                       double effort_max, double effort_min)
    : M_id(id),
      M_player_speed_max(player_speed_max),
      M_stamina_inc_max(stamina_inc_max),
      M_player_decay(player_decay),
      M_inertia_moment(inertia_moment),
      M_dash_power_rate(dash_power_rate),
      M_player_size(player_size),
      M_kickable_margin(kickable_margin),
      M_kick_rand(kick_rand),
      M_extra_stamina(extra_stamina),
      M_effort_max(effort_max),
      M_effort_min(effort_min) {
    // The later fields are not arguments, so they take the default-type values and no read bit,
    // and toStr and print show only the eleven basic fields.
    setLaterFieldDefaults();
    // The accepted range is -1 to playerTypes() - 1; with 18 types, both 18 and -2 are reported.
    // The id is stored either way.
    if (id < -1 || id >= player_param.playerTypes()) {
        Diagnostics::i().error() << "PlayerType. Invalid player type id " << id << std::endl;
    }
    initAdditionalParams(param);
}

// Defaults come first, so if a message fails partway, the fields it did not reach keep the default
// type's values, and initAdditionalParams still runs. A version of 7.9 takes the positional
// parser.
PlayerType::PlayerType(const ServerParam & param, const char * msg, const double & version) {
    setDefaultParams(param);
    if (version >= 8.0) {
        parseV8(msg);
    } else {
        parseV7(msg);
    }
    initAdditionalParams(param);
}

// Each stored value is converted from the record's byte layout by the rcg helpers. The later
// fields are not read from the record, so they keep their defaults.
PlayerType::PlayerType(const ServerParam & param, const rcg::player_type_t & from)
    : M_id(rcg::nstohi(from.id)),
      M_player_speed_max(rcg::nltohd(from.player_speed_max)),
      M_stamina_inc_max(rcg::nltohd(from.stamina_inc_max)),
      M_player_decay(rcg::nltohd(from.player_decay)),
      M_inertia_moment(rcg::nltohd(from.inertia_moment)),
      M_dash_power_rate(rcg::nltohd(from.dash_power_rate)),
      M_player_size(rcg::nltohd(from.player_size)),
      M_kickable_margin(rcg::nltohd(from.kickable_margin)),
      M_kick_rand(rcg::nltohd(from.kick_rand)),
      M_extra_stamina(rcg::nltohd(from.extra_stamina)),
      M_effort_max(rcg::nltohd(from.effort_max)),
      M_effort_min(rcg::nltohd(from.effort_min)) {
    setLaterFieldDefaults();
    initAdditionalParams(param);
}

void PlayerType::setDefaultParams(const ServerParam & param) {
    M_id = 0;
    M_player_speed_max = param.defaultPlayerSpeedMax();
    M_stamina_inc_max = param.defaultStaminaIncMax();
    M_player_decay = param.defaultPlayerDecay();
    M_inertia_moment = param.defaultInertiaMoment();
    M_dash_power_rate = param.defaultDashPowerRate();
    M_player_size = param.defaultPlayerSize();
    M_kickable_margin = param.defaultKickableMargin();
    M_kick_rand = param.defaultKickRand();
    M_extra_stamina = param.defaultExtraStamina();
    M_effort_max = param.defaultEffortMax();
    M_effort_min = param.defaultEffortMin();
    setLaterFieldDefaults();
}

// The values the simulator gives its default type.
void PlayerType::setLaterFieldDefaults() {
    M_kick_power_rate = 0.027;
    M_foul_detect_probability = 0.5;
    M_catchable_area_l_stretch = 1.0;
    M_unum_far_length = 20.0;
    M_unum_too_far_length = 40.0;
    M_team_far_length = 125.096;
    M_team_too_far_length = 125.096;
    M_player_max_observation_length = 125.096;
    M_ball_vel_far_length = 20.0;
    M_ball_vel_too_far_length = 40.0;
    M_ball_max_observation_length = 125.096;
    M_flag_chg_far_length = 20.0;
    M_flag_chg_too_far_length = 40.0;
    M_flag_max_observation_length = 125.096;
    M_dist_noise_rate = 0.0125;
    M_focus_dist_noise_rate = 0.0125;
    M_land_dist_noise_rate = 0.00125;
    M_land_focus_dist_noise_rate = 0.00125;
    M_later_fields_read = 0;
}

void PlayerType::initAdditionalParams(const ServerParam & param) {
    M_kickable_area = param.ballSize() + (M_player_size + M_kickable_margin);

    double accel = M_effort_max * (param.maxPower() * M_dash_power_rate);
    // Dashing every cycle, the speed s becomes s × decay + accel, which settles at accel / (1 -
    // decay). For example, power 100 × rate 0.006 × effort 1.0 gives accel 0.6, and 0.6 / (1 -
    // 0.4) = 1.0; a player_speed_max of 0.9 would cap this at 0.9.
    M_real_speed_max = accel / (1.0 - M_player_decay);
    if (M_real_speed_max > M_player_speed_max) M_real_speed_max = M_player_speed_max;

    M_player_speed_max2 = M_player_speed_max * M_player_speed_max;

    // Dash at full power from rest and record the distance after each dash.
    // Once the top speed would be overshot, the acceleration (and the power
    // that yields it) is cut to what reaches the top speed, and stays cut.
    double speed = 0.0;
    double dash_power = param.maxPower();
    double stamina = param.staminaMax();
    double effort = M_effort_max;
    double recovery = param.recoverInit();
    double total = 0.0;

    // The value stays -1 when the loop ends before the speed comes within REACH_SPEED_MARGIN of
    // realSpeedMax().
    M_cycles_to_reach_max_speed = -1;
    M_dash_distance_table.clear();
    M_dash_distance_table.reserve(DASH_TABLE_SIZE);

    for (int i = 1; i <= DASH_TABLE_SIZE; ++i) {
        // With 0.4 carried over, accel 0.6 and a maximum of 0.9, accel is cut to 0.5 and the power
        // to 0.5 / (rate × effort). That power is what the stamina update below pays for.
        if (speed + accel > M_player_speed_max) {
            accel = M_player_speed_max - speed;
            dash_power = std::min(param.maxPower(), accel / (M_dash_power_rate * effort));
        }
        speed += accel;
        // A cycle's distance is the speed after its dash and before decay. With decay 0.4 and no
        // cut, the cycles move 0.6 and then 0.24 + 0.6 = 0.84, giving entries 0.6 and 1.44. The
        // entries do not fall while speeds stay non-negative, which the binary search in
        // cyclesToReachDistance needs.
        total += speed;
        M_dash_distance_table.push_back(total);

        if (M_cycles_to_reach_max_speed < 0 && speed >= M_real_speed_max - REACH_SPEED_MARGIN) {
            M_cycles_to_reach_max_speed = i;
        }
        speed *= M_player_decay;

        // The stamina follows the power actually used; a lower effort raises the power that a cut
        // acceleration needs. If the stamina reaches zero, the table holds fewer than
        // DASH_TABLE_SIZE entries.
        predictStaminaAfterOneDash(param, dash_power, &stamina, &effort, &recovery);
        if (stamina <= 0.0) break;
    }
}

// Reads the named form, such as "(player_type (id 3)(player_speed_max 1.05)(kick_rand 0.1))". The
// word before the id is read but not compared with anything, and the id must not be negative. Each
// error is reported and ends the parse, keeping the values already set.
void PlayerType::parseV8(const char * msg) {
    TextCursor cursor(msg, msg + std::strlen(msg));
    std::string head_name;
    int id = -1;
    if (!expect(&cursor, "(") || !expect(&cursor, "player_type") || !expect(&cursor, "(") ||
        !readName(&cursor, &head_name) || !cursor.integer(&id) || !expect(&cursor, ")") || id < 0) {
        Diagnostics::i().error() << "PlayerType id read error. " << msg << std::endl;
        return;
    }
    cursor.skipSpace();
    M_id = id;

    // Pairs are read until the text ends or a ')' stands where the next pair would begin.
    while (*cursor.pos() != '\0' && *cursor.pos() != ')') {
        const char * pair = cursor.pos();
        std::string name;
        double value = 0.0;
        if (!expect(&cursor, "(") || !readName(&cursor, &name) ||
            !(cursor.number(&value) || readRealSlow(&cursor, &value)) || !expect(&cursor, ")")) {
            Diagnostics::i().error() << "PlayerType parameter read error: " << pair << std::endl;
            return;
        }
        cursor.skipSpace();
        // A name that is too long or unknown stops the parse after its value has been read, so
        // that value reaches no member.
        if (name.size() > MAX_PARAM_NAME_LENGTH || !setParamByName(name, value)) {
            Diagnostics::i().error()
                << "player_type: param name error " << cursor.pos() << std::endl;
            return;
        }
    }
}

// Searches the FIELD_COUNT names one by one. A later field also sets its bit: "unum_far_length" at
// index 14 sets bit 3. A repeated name overwrites the earlier value.
bool PlayerType::setParamByName(const std::string & name, double value) {
    for (int i = 0; i < FIELD_COUNT; ++i) {
        if (name == FIELDS[i].name) {
            this->*FIELDS[i].member = value;
            if (i >= BASIC_FIELD_COUNT) {
                M_later_fields_read |= 1UL << (i - BASIC_FIELD_COUNT);
            }
            return true;
        }
    }
    return false;
}

// Positional form: a head word, the id, then up to eleven numbers for the basic fields in FIELDS
// order. Reading stops without a report at the first token that is not a number, keeping the
// fields read before it.
void PlayerType::parseV7(const char * msg) {
    std::istringstream in(msg);
    std::string head;
    int id = 0;
    if (!(in >> head >> id)) return;
    M_id = id;

    for (int i = 0; i < BASIC_FIELD_COUNT; ++i) {
        double value = 0.0;
        if (!(in >> value)) return;
        this->*FIELDS[i].member = value;
    }
}

// Starts from the server's kick power rate and takes off up to 25% for direction and 25% for
// distance beyond ball size plus player size. With dir_diff 90 and the ball half the margin
// further out: 1 - 0.125 - 0.125 = 0.75, so 0.027 gives 0.02025.
double PlayerType::kickRate(const ServerParam & param, double dist, double dir_diff) const {
    return param.kickPowerRate() *
           (1.0 - KICK_DIR_RATE * std::fabs(dir_diff) / MAX_KICK_DIR_DIFF -
            KICK_DIST_RATE * (dist - param.ballSize() - M_player_size) / M_kickable_margin);
}

double PlayerType::getDashPowerToKeepMaxSpeed(const ServerParam & param, double effort) const {
    // This power's acceleration just offsets the decay at top speed: 1.05 × (1 - 0.4) / (1.0 ×
    // 0.006) = 105, which a maxPower of 100 caps at 100.
    double power = M_player_speed_max * (1.0 - M_player_decay) / (effort * M_dash_power_rate);
    if (power > param.maxPower()) power = param.maxPower();
    return power;
}

int PlayerType::cyclesToReachMaxSpeed(double dash_power) const {
    // Only the power's magnitude counts, so a backward dash is timed like a forward one.
    const double accel = M_effort_max * (M_dash_power_rate * std::fabs(dash_power));
    if (!(accel > 0.0)) return 0;  // the speed never changes

    double top = accel / (1.0 - M_player_decay);
    if (top > M_player_speed_max) top = M_player_speed_max;

    // From rest, n dashes give accel × (1 - decay^n) / (1 - decay); solving this for the speed top
    // - 0.01 gives n, rounded up. With accel 0.6, decay 0.4 and top 1.0: log(0.01) / log(0.4) ≈
    // 5.03, so 6.
    const double n =
        std::ceil(std::log(1.0 - (1.0 - M_player_decay) * (top - REACH_SPEED_MARGIN) / accel) /
                  std::log(M_player_decay));
    // A non-positive n, as when top is 0.01 or less, gives 0; a NaN n also fails the test and
    // gives 0.
    return n > 0.0 ? toIntSaturated(n) : 0;
}

int PlayerType::cyclesToReachDistance(double dist) const {
    const std::vector<double> & table = M_dash_distance_table;
    // Finds the first entry at or above dist - 0.001; entry k means k + 1 dashes. With entries
    // 0.6, 1.44 and so on, dist 1.0 gives 2, and any dist up to 0.601, zero and negatives
    // included, gives 1.
    std::vector<double>::const_iterator it =
        std::lower_bound(table.begin(), table.end(), dist - DASH_DISTANCE_TOLERANCE);
    if (it != table.end()) return static_cast<int>(it - table.begin()) + 1;

    const double last = table.empty() ? 0.0 : table.back();
    // Past the table, the rest is covered at the real top speed. If 50 entries end at 48.0, dist
    // 50.5 at 1.0 per cycle gives 50 + ceil(2.5) = 53. An empty table counts from zero.
    return toIntSaturated(static_cast<double>(table.size()) +
                          std::ceil((dist - last) / M_real_speed_max));
}

// One cycle of the stamina model: pay for the dash and clamp at zero, then lower recovery and move
// effort by thresholds on the stamina after payment. Finally regain stamina_inc_max × recovery, up
// to the maximum; the lowered recovery already applies to this regain.
void PlayerType::predictStaminaAfterOneDash(const ServerParam & param, double dash_power,
                                            double * stamina, double * effort,
                                            double * recovery) const {
    *stamina -= dashCost(dash_power);
    if (*stamina < 0.0) *stamina = 0.0;

    if (*stamina <= param.recoverDecThrValue() && *recovery > param.recoverMin()) {
        *recovery = std::max(*recovery - param.recoverDec(), param.recoverMin());
    }

    if (*stamina <= param.effortDecThrValue()) {
        if (*effort > M_effort_min) *effort = std::max(*effort - param.effortDec(), M_effort_min);
    } else if (*stamina >= param.effortIncThrValue() && *effort < M_effort_max) {
        *effort = std::min(*effort + param.effortInc(), M_effort_max);
    }

    *stamina = std::min(*stamina + M_stamina_inc_max * *recovery, param.staminaMax());
}

// Cycles without a dash: nothing is paid, the recovery (passed by value) stays fixed, and effort
// moves on the stamina before each regain.
void PlayerType::predictStaminaAfterWait(const ServerParam & param, int n_wait, double * stamina,
                                         double * effort, double recovery) const {
    for (int i = 0; i < n_wait; ++i) {
        if (*stamina <= param.effortDecThrValue()) {
            if (*effort > M_effort_min) {
                *effort = std::max(*effort - param.effortDec(), M_effort_min);
            }
        } else if (*stamina > param.effortIncThrValue() && *effort < M_effort_max) {
            *effort = std::min(*effort + param.effortInc(), M_effort_max);
        }
        *stamina = std::min(*stamina + M_stamina_inc_max * recovery, param.staminaMax());
    }
}

// Counts the dashes affordable while the stamina stays above the recovery-decrease threshold,
// holding back 1 and one dash's cost. With stamina 8000, threshold 2400, cost 100, inc 45 and
// recovery 1.0: (8000 - 2400 - 1 - 100) / (100 - 45) = 99.98, so 99.
int PlayerType::getMaxDashCyclesSavingStamina(const ServerParam & param, double dash_power,
                                              double stamina, double recovery) const {
    const double cost = dashCost(dash_power);
    const double available = stamina - param.recoverDecThrValue() - 1.0 - cost;
    // The stamina is already too close to the threshold for even one dash.
    if (available < 0.0) return 0;

    const double consumed = cost - M_stamina_inc_max * recovery;
    if (consumed <= 0.0) return std::numeric_limits<int>::max();
    return toIntSaturated(std::floor(available / consumed));
}

void PlayerType::predictStaminaAfterDashes(const ServerParam & param, double dash_power, int n_dash,
                                           double * stamina, double * effort,
                                           double * recovery) const {
    if (n_dash <= 0) return;

    // The dashes that keep the stamina above the recovery threshold leave
    // effort and recovery alone, so they are taken in one step.
    const int safe =
        std::min(n_dash, getMaxDashCyclesSavingStamina(param, dash_power, *stamina, *recovery));
    const double consumed = dashCost(dash_power) - M_stamina_inc_max * *recovery;
    *stamina -= safe * consumed;
    // A dash that costs less than the cycle's recovery fills the stamina,
    // but never beyond its maximum.
    if (consumed < 0.0 && *stamina > param.staminaMax()) *stamina = param.staminaMax();

    // The remaining dashes go one cycle at a time, so recovery and effort change with them.
    for (int i = safe; i < n_dash; ++i) {
        predictStaminaAfterOneDash(param, dash_power, stamina, effort, recovery);
    }
}

bool PlayerType::normalizeAccel(const Vector2D & velocity, Vector2D * accel) const {
    if ((velocity + *accel).r2() <= M_player_speed_max2 + SPEED2_TOLERANCE) return false;

    // In the frame whose x axis is the acceleration's direction. When the
    // sideways speed alone exceeds the maximum, the best that can be done is
    // to cancel the forward part.
    const Vector2D rel = velocity.rotatedVector(-accel->th());
    // In this frame the acceleration lies on +x, and its new length L solves (rel.x + L)² + rel.y²
    // = max². With velocity (0.8, 0), accel (0.5, 0) and max 1.05, L = 1.05 - 0.8 = 0.25.
    const double room = std::max(M_player_speed_max2 - rel.y * rel.y, 0.0);
    accel->setLength(std::sqrt(room) - rel.x);
    return true;
}

// Same solution for an acceleration given as an angle and a magnitude; only *accel_mag is written.
bool PlayerType::normalizeAccel(const Vector2D & velocity, const AngleDeg & accel_angle,
                                double * accel_mag) const {
    if ((velocity + Vector2D::polar2vector(*accel_mag, accel_angle)).r2() <=
        M_player_speed_max2 + SPEED2_TOLERANCE) {
        return false;
    }

    const Vector2D rel = velocity.rotatedVector(-accel_angle);
    const double room = std::max(M_player_speed_max2 - rel.y * rel.y, 0.0);
    *accel_mag = std::sqrt(room) - rel.x;
    return true;
}

// Writes the named form: all eleven basic fields, then only the later fields whose read bit is
// set, so a type built from an older message lists none of the later fields. Values use the
// stream's default six significant digits.
std::string PlayerType::toStr() const {
    std::ostringstream os;
    os << "(player_type (id " << M_id << ")";
    for (int i = 0; i < FIELD_COUNT; ++i) {
        if (i < BASIC_FIELD_COUNT || (M_later_fields_read & (1UL << (i - BASIC_FIELD_COUNT)))) {
            os << '(' << FIELDS[i].name << ' ' << this->*FIELDS[i].member << ')';
        }
    }
    os << ")";
    return os.str();
}

std::ostream & PlayerType::print(std::ostream & os) const {
    os << "player_type id : " << M_id << "\n  player_speed_max : " << M_player_speed_max
       << "\n  stamina_inc_max :  " << M_stamina_inc_max << "\n  player_decay : " << M_player_decay
       << "\n  inertia_moment : " << M_inertia_moment
       << "\n  dash_power_rate : " << M_dash_power_rate << "\n  player_size : " << M_player_size
       << "\n  kickable_margin : " << M_kickable_margin << "\n  kick_rand : " << M_kick_rand
       << "\n  extra_stamina : " << M_extra_stamina << "\n  effort_max : " << M_effort_max
       << "\n  effort_min : " << M_effort_min << '\n';
    for (int i = 0; i < LATER_FIELD_COUNT; ++i) {
        if (M_later_fields_read & (1UL << i)) {
            const NamedField & field = FIELDS[BASIC_FIELD_COUNT + i];
            os << "  " << field.name << " : " << this->*field.member << '\n';
        }
    }
    return os << std::flush;
}

// Writes only the id and the eleven basic fields, each converted to the record's byte layout; the
// later fields and derived values are not written.
void PlayerType::convertTo(rcg::player_type_t & to) const {
    to.id = rcg::hitons(M_id);
    to.player_speed_max = rcg::hdtonl(M_player_speed_max);
    to.stamina_inc_max = rcg::hdtonl(M_stamina_inc_max);
    to.player_decay = rcg::hdtonl(M_player_decay);
    to.inertia_moment = rcg::hdtonl(M_inertia_moment);
    to.dash_power_rate = rcg::hdtonl(M_dash_power_rate);
    to.player_size = rcg::hdtonl(M_player_size);
    to.kickable_margin = rcg::hdtonl(M_kickable_margin);
    to.kick_rand = rcg::hdtonl(M_kick_rand);
    to.extra_stamina = rcg::hdtonl(M_extra_stamina);
    to.effort_max = rcg::hdtonl(M_effort_max);
    to.effort_min = rcg::hdtonl(M_effort_min);
}

}  // namespace vesk

#include "vesk/param/player_param.h"
#include "vesk/param/rcg_byte_order.h"
#include "vesk/param/rcg_param_records.h"

namespace vesk {

void PlayerParam::convertTo(rcg::player_params_t & to) const {
    to.player_types = rcg::hitons(M_player_types);
    to.subs_max = rcg::hitons(M_subs_max);
    to.pt_max = rcg::hitons(M_pt_max);
    to.player_speed_max_delta_min = rcg::hdtonl(M_player_speed_max_delta_min);
    to.player_speed_max_delta_max = rcg::hdtonl(M_player_speed_max_delta_max);
    to.stamina_inc_max_delta_factor = rcg::hdtonl(M_stamina_inc_max_delta_factor);
    to.player_decay_delta_min = rcg::hdtonl(M_player_decay_delta_min);
    to.player_decay_delta_max = rcg::hdtonl(M_player_decay_delta_max);
    to.inertia_moment_delta_factor = rcg::hdtonl(M_inertia_moment_delta_factor);
    to.dash_power_rate_delta_min = rcg::hdtonl(M_dash_power_rate_delta_min);
    to.dash_power_rate_delta_max = rcg::hdtonl(M_dash_power_rate_delta_max);
    to.player_size_delta_factor = rcg::hdtonl(M_player_size_delta_factor);
    to.kickable_margin_delta_min = rcg::hdtonl(M_kickable_margin_delta_min);
    to.kickable_margin_delta_max = rcg::hdtonl(M_kickable_margin_delta_max);
    to.kick_rand_delta_factor = rcg::hdtonl(M_kick_rand_delta_factor);
    to.extra_stamina_delta_min = rcg::hdtonl(M_extra_stamina_delta_min);
    to.extra_stamina_delta_max = rcg::hdtonl(M_extra_stamina_delta_max);
    to.effort_max_delta_factor = rcg::hdtonl(M_effort_max_delta_factor);
    to.effort_min_delta_factor = rcg::hdtonl(M_effort_min_delta_factor);
    to.new_dash_power_rate_delta_min = rcg::hdtonl(M_new_dash_power_rate_delta_min);
    to.new_dash_power_rate_delta_max = rcg::hdtonl(M_new_dash_power_rate_delta_max);
    to.new_stamina_inc_max_delta_factor = rcg::hdtonl(M_new_stamina_inc_max_delta_factor);
    to.allow_mult_default_type = rcg::hbtons(M_allow_mult_default_type);
}

// allow_mult_default_type is written for the log's readers but not taken
// back; random_seed is not in the record at all.
void PlayerParam::convertFrom(const rcg::player_params_t & from) {
    M_player_types = rcg::nstohi(from.player_types);
    M_subs_max = rcg::nstohi(from.subs_max);
    M_pt_max = rcg::nstohi(from.pt_max);
    M_player_speed_max_delta_min = rcg::nltohd(from.player_speed_max_delta_min);
    M_player_speed_max_delta_max = rcg::nltohd(from.player_speed_max_delta_max);
    M_stamina_inc_max_delta_factor = rcg::nltohd(from.stamina_inc_max_delta_factor);
    M_player_decay_delta_min = rcg::nltohd(from.player_decay_delta_min);
    M_player_decay_delta_max = rcg::nltohd(from.player_decay_delta_max);
    M_inertia_moment_delta_factor = rcg::nltohd(from.inertia_moment_delta_factor);
    M_dash_power_rate_delta_min = rcg::nltohd(from.dash_power_rate_delta_min);
    M_dash_power_rate_delta_max = rcg::nltohd(from.dash_power_rate_delta_max);
    M_player_size_delta_factor = rcg::nltohd(from.player_size_delta_factor);
    M_kickable_margin_delta_min = rcg::nltohd(from.kickable_margin_delta_min);
    M_kickable_margin_delta_max = rcg::nltohd(from.kickable_margin_delta_max);
    M_kick_rand_delta_factor = rcg::nltohd(from.kick_rand_delta_factor);
    M_extra_stamina_delta_min = rcg::nltohd(from.extra_stamina_delta_min);
    M_extra_stamina_delta_max = rcg::nltohd(from.extra_stamina_delta_max);
    M_effort_max_delta_factor = rcg::nltohd(from.effort_max_delta_factor);
    M_effort_min_delta_factor = rcg::nltohd(from.effort_min_delta_factor);
    M_new_dash_power_rate_delta_min = rcg::nltohd(from.new_dash_power_rate_delta_min);
    M_new_dash_power_rate_delta_max = rcg::nltohd(from.new_dash_power_rate_delta_max);
    M_new_stamina_inc_max_delta_factor = rcg::nltohd(from.new_stamina_inc_max_delta_factor);
}

}  // namespace vesk

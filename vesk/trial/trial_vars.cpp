/*
 * Keeps a trial's named values in a vector that is searched in order. Both set overloads go
 * through slotFor, which returns the entry already holding that name. Failing that, it appends a
 * new entry, but only for a valid name while fewer than MAX_VARS are held. Each set then rewrites
 * the whole entry, so a number leaves no stale text and a text leaves no stale number.
 */
#include "vesk/trial/trial_vars.h"

#include <cmath>

#include "vesk/trial/record_field_limits.h"

namespace vesk {

bool TrialVars::Entry::operator==(const Entry & other) const {
    if (name != other.name || is_text != other.is_text) return false;
    if (is_text) return text == other.text;
    // NaN stands for "no value": two of them are the same value here.
    return number == other.number || (std::isnan(number) && std::isnan(other.number));
}

bool TrialVars::set(const std::string & name, double value) {
    Entry * slot = slotFor(name);
    if (!slot) return false;
    slot->is_text = false;
    slot->number = value;
    slot->text.clear();
    return true;
}

bool TrialVars::set(const std::string & name, const std::string & text) {
    // The text is checked before slotFor runs, so a refused text never leaves an empty new entry
    // behind.
    if (!acceptsVarText(text)) return false;
    Entry * slot = slotFor(name);
    if (!slot) return false;
    slot->is_text = true;
    slot->number = 0.0;
    slot->text = text;
    return true;
}

const TrialVars::Entry * TrialVars::find(const std::string & name) const {
    for (const Entry & entry : M_entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

bool TrialVars::number(const std::string & name, double * value) const {
    const Entry * entry = find(name);
    if (!entry || entry->is_text) return false;
    *value = entry->number;
    return true;
}

TrialVars::Entry * TrialVars::slotFor(const std::string & name) {
    for (Entry & entry : M_entries) {
        if (entry.name == name) return &entry;
    }
    // An existing name is matched before the bounds check, so a full trial can still change the
    // values it holds.
    if (!isVarName(name) || M_entries.size() >= MAX_VARS) return nullptr;
    M_entries.emplace_back();
    M_entries.back().name = name;
    return &M_entries.back();
}

}  // namespace vesk

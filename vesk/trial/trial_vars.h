#ifndef VESK_TRIAL_TRIAL_VARS_H
#define VESK_TRIAL_TRIAL_VARS_H

#include <cstddef>
#include <string>
#include <vector>

namespace vesk {

// A drill's own values of one trial, by name: numbers and texts, kept in the
// order they were first set (and written in it). A record holds them beside
// the fields every drill shares, so a drill records what it varies (a
// distance, a zone) without a field of its own.
//
// Names and texts are bounded (see record_field_limits.h): a name of
// letters, digits and '_' that does not begin with a digit, a text of a few
// hundred bytes, a few dozen values a trial. A value beyond those bounds is
// refused when it is set, so that whatever a trial holds can be written and
// read back. A number may be anything, NaN included: one the reader would
// refuse is left out of the written record and named in its "omitted".
class TrialVars {
  public:
    struct Entry {
        std::string name;
        bool is_text = false;
        double number = 0.0;
        std::string text;

        bool operator==(const Entry & other) const;
    };

    // Sets `name` to the value, in the place it already has or last. False
    // (and nothing changed) for a name or text beyond the bounds, or a new
    // name when the trial already holds as many values as it may.
    bool set(const std::string & name, double value);
    bool set(const std::string & name, const std::string & text);
    bool set(const std::string & name, const char * text) { return set(name, std::string(text)); }
    // Whole numbers are numbers (and a literal 0 no text).
    bool set(const std::string & name, int value) { return set(name, static_cast<double>(value)); }
    bool set(const std::string & name, long value) { return set(name, static_cast<double>(value)); }

    // The entry named `name`; null when there is none.
    const Entry * find(const std::string & name) const;
    // The number named `name`; false when there is none (or it is a text).
    bool number(const std::string & name, double * value) const;

    const std::vector<Entry> & entries() const { return M_entries; }
    bool empty() const { return M_entries.empty(); }
    std::size_t size() const { return M_entries.size(); }
    void clear() { M_entries.clear(); }

    bool operator==(const TrialVars & other) const { return M_entries == other.M_entries; }
    bool operator!=(const TrialVars & other) const { return !(*this == other); }

  private:
    Entry * slotFor(const std::string & name);

    std::vector<Entry> M_entries;
};

}  // namespace vesk

#endif

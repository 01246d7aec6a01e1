#ifndef VESK_PARAM_PARAM_SWITCH_H
#define VESK_PARAM_PARAM_SWITCH_H

#include <string>

#include "vesk/param/param_entity.h"

namespace vesk {

// A flag: named alone it turns on; it also accepts the true and false words.
class ParamSwitch : public ParamEntity {
  public:
    // `value_ptr` must not be null; the variable must outlive the entry.
    ParamSwitch(const std::string & long_name, const std::string & short_name, bool * value_ptr,
                const char * description);

    bool isSwitch() const override { return true; }

    // Defined in param_map.cpp, which reports all of the registry's
    // located errors.
    bool analyze(const std::string & value) override;
    bool convert(const std::string & value, std::string & why) override;

    // Writes "on" or "off".
    std::ostream & printValue(std::ostream & os) const override;

  private:
    bool * M_value_ptr;
};

}  // namespace vesk

#endif

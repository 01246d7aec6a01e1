#ifndef VESK_PARAM_PARAM_MAP_H
#define VESK_PARAM_PARAM_MAP_H

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "vesk/param/bool_switch.h"
#include "vesk/param/param_entity.h"

namespace vesk {

// A named group of options bound to variables owned elsewhere. Every
// registered variable must outlive the map.
//
//   ParamMap map("System options");
//   map.add()("help", "", BoolSwitch(&help), "print help message.")
//            ("port", "p", &port, "server port.");
class ParamMap {
  public:
    // Registers one entry per call; calls chain. A null variable is reported
    // and skipped without ending the chain.
    class Registrar {
      public:
        explicit Registrar(ParamMap & param_map) : M_param_map(param_map) {}

        Registrar & operator()(const std::string & long_name, const std::string & short_name,
                               bool * value_ptr, const char * description = "");
        Registrar & operator()(const std::string & long_name, const std::string & short_name,
                               int * value_ptr, const char * description = "");
        Registrar & operator()(const std::string & long_name, const std::string & short_name,
                               double * value_ptr, const char * description = "");
        Registrar & operator()(const std::string & long_name, const std::string & short_name,
                               std::string * value_ptr, const char * description = "");
        Registrar & operator()(const std::string & long_name, const std::string & short_name,
                               const BoolSwitch & value, const char * description = "");

      private:
        template <typename Entry, typename T>
        Registrar & registerEntry(const std::string & long_name, const std::string & short_name,
                                  T * value_ptr, const char * description);

        ParamMap & M_param_map;
    };

    typedef std::map<std::string, ParamPtr> NameMap;

    explicit ParamMap(const std::string & group_name);

    // The registrar refers to this map, so a copy would register elsewhere.
    ParamMap(const ParamMap &) = delete;
    ParamMap & operator=(const ParamMap &) = delete;

    const std::string & groupName() const { return M_group_name; }

    Registrar & add() { return M_registrar; }

    // Refuses (with an error line, leaving the map unchanged) a null entry,
    // an empty long name, a name containing '=' and a name already in use.
    ParamMap & add(ParamPtr param);

    // Shares every entry of `other`, each checked as a new entry.
    ParamMap & add(ParamMap & other);

    void remove(const std::string & long_name);

    ParamPtr findLongName(const std::string & long_name);
    ParamPtr findShortName(const std::string & short_name);

    const std::vector<ParamPtr> & parameters() const { return M_parameters; }
    const NameMap & longNameMap() const { return M_long_name_map; }
    const NameMap & shortNameMap() const { return M_short_name_map; }

    // Prints `with_default` the current values as defaults.
    std::ostream & printHelp(std::ostream & os, bool with_default) const;

    // One "name<TAB>value" line per entry in registration order.
    std::ostream & printValues(std::ostream & os) const;

  private:
    Registrar M_registrar;
    std::string M_group_name;
    std::vector<ParamPtr> M_parameters;
    NameMap M_long_name_map;
    NameMap M_short_name_map;
};

// Answers whether an entry has the given long name.
class LongNamePredicate {
  public:
    explicit LongNamePredicate(const std::string & name) : M_name(name) {}

    bool operator()(const ParamPtr & param) const { return param->longName() == M_name; }

  private:
    std::string M_name;
};

}  // namespace vesk

#endif

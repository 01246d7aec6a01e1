#ifndef VESK_PARAM_PARAM_ENTITY_H
#define VESK_PARAM_PARAM_ENTITY_H

#include <memory>
#include <ostream>
#include <string>

namespace vesk {

// One named option of a ParamMap. The entry refers to a variable owned
// elsewhere; it can set that variable from text and print it back.
class ParamEntity {
  public:
    // A null description is taken as an empty one.
    ParamEntity(const std::string & long_name, const std::string & short_name,
                const char * description)
        : M_long_name(long_name),
          M_short_name(short_name),
          M_description(description ? description : "") {}

    ParamEntity(const ParamEntity &) = delete;
    ParamEntity & operator=(const ParamEntity &) = delete;

    virtual ~ParamEntity() {}

    const std::string & longName() const { return M_long_name; }
    const std::string & shortName() const { return M_short_name; }
    const std::string & description() const { return M_description; }

    virtual bool isString() const { return false; }
    virtual bool isSwitch() const { return false; }

    // Sets the variable from `value`; on failure the variable keeps its
    // value and the reason is written to Diagnostics::error().
    virtual bool analyze(const std::string & value) = 0;

    // Sets the variable from `value` as analyze does, but writes nothing: on
    // failure the variable keeps its value and `why` says, in words for the
    // user, what is wrong with the text (`"abc" is not a whole number`).
    // The fallback for entries that know no words of their own still lets
    // analyze write its reason.
    virtual bool convert(const std::string & value, std::string & why) {
        if (analyze(value)) {
            return true;
        }
        why = "\"" + value + "\" is not a valid value";
        return false;
    }

    virtual std::ostream & printValue(std::ostream & os) const = 0;

  private:
    std::string M_long_name;
    std::string M_short_name;
    std::string M_description;
};

typedef std::shared_ptr<ParamEntity> ParamPtr;

}  // namespace vesk

#endif

#ifndef VESK_PARAM_POSITIONAL_READER_H
#define VESK_PARAM_POSITIONAL_READER_H

#include <sstream>
#include <string>

namespace vesk {

// Reads the bare values of a positional (protocol 7) parameter message into
// variables, one call per value: reader(&a)(&b)(&c). The head word is
// skipped. Reading stops at the first value that does not convert; that
// variable and all later ones keep their values. Each value is read into a
// temporary first, because a failed stream extraction overwrites its target
// (with 0 or the type's limit).
class PositionalReader {
  public:
    explicit PositionalReader(const char * msg) : M_in(msg ? msg : "") {
        std::string head;
        M_in >> head;
    }

    template <typename T>
    PositionalReader & operator()(T * variable) {
        T value = T();
        if (M_in >> value) {
            *variable = value;
        }
        return *this;
    }

    // True while every value so far has converted.
    bool good() const { return !M_in.fail(); }

  private:
    std::istringstream M_in;
};

}  // namespace vesk

#endif

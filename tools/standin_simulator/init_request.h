#ifndef VESK_STANDIN_SIMULATOR_INIT_REQUEST_H
#define VESK_STANDIN_SIMULATOR_INIT_REQUEST_H

#include <string>

namespace standin {

// A first datagram on the trainer port, read as "(init (version V))".
class InitRequest {
  public:
    enum Result {
        ACCEPTED,
        NOT_INIT,
        ILLEGAL_FORM,     // "(error illegal_command_form)"
        ILLEGAL_VERSION,  // "(error illegal_client_version)"
    };

    // Without a readable version the protocol is 3.
    static const double DEFAULT_VERSION;
    // Versions from here on are refused.
    static const double MAX_VERSION;

    explicit InitRequest(const std::string & text);

    Result result() const { return M_result; }
    double version() const { return M_version; }

  private:
    Result M_result;
    double M_version;
};

}  // namespace standin

#endif

// A request asked for wrongly (request.h): what the command line answers
// with its status 2, Python and the browser's module with their errors.
#pragma once

#include <stdexcept>

namespace atmosphere::session {

// The French message is ready to show.
class RequestError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace atmosphere::session

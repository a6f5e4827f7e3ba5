/*
 * Passes the public immediate ending straight to the process-end code that carries it out.
 */
#include "OutputFiles/Ending.hpp"

#include "OutputFiles/detail/ProcessEnd.hpp"

namespace OutputFiles {

void endAtOnce(int status, const char* cause, std::string_view line) { detail::ProcessEnd::atOnce(status, cause, line); }

}  // namespace OutputFiles

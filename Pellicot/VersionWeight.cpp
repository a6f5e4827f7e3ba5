/*
 * Thin forwards to Foundation::DottedVersion's weight and canRead; all parsing and checking
 * happens there.
 */
#include "Pellicot/VersionWeight.hpp"

#include "Foundation/DottedVersion.hpp"

namespace Pellicot {

std::int64_t convertVersionToWeight(std::string_view version) { return Foundation::DottedVersion::weight(version); }

bool canReadVersion(std::string_view version) { return Foundation::DottedVersion::canRead(version); }

}  // namespace Pellicot

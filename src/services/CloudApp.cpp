/*
 * Turns a dependency status into its enumerator's spelling, as a view of a string literal that a
 * caller may keep without copying.
 */
#include "services/CloudApp.h"

namespace zibbo {

std::string_view cloudDependencyStatusName(CloudDependencyStatus status) {
  switch (status) {
    case CloudDependencyStatus::Available:
      return "Available";
    case CloudDependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case CloudDependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case CloudDependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case CloudDependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case CloudDependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case CloudDependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case CloudDependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, which gets an empty view. With no default
  // label, compilers can warn when a new enumerator has no case.
  return {};
}

}  // namespace zibbo

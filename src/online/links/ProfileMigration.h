#pragma once
// The link action "migrateuser": copies a player's profile onto this device, key by key, in a
// fixed order. Balances are written directly (no balance event, no economy report); a value
// that is absent or does not read is skipped. The profile is saved at the end.
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/DateTime.h"
#include "online/links/VRXUtils.h"

namespace zibbo {

class bonusCongrats;

class ProfileMigration {
 public:
  // An "InstallDateID" that is a number but no date ends the action before any key is applied.
  class InvalidInstallDate : public std::runtime_error {
   public:
    InvalidInstallDate() : std::runtime_error("migrateuser: \"InstallDateID\" is no date; nothing is copied") {}
  };

  // Throws InvalidInstallDate as said above.
  static void Apply(const LinkParameters& parameters, bonusCongrats* congratsPanel, bool checkIfPromoExpired,
                    bool showErrorMessage);

  // "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fraction]]" with an optional "Z" or "+HH:MM" (taken to
  // UTC), or the cloud record's "M/d/yyyy h:mm:ss AM"; nothing for any other text.
  static std::optional<DateTime> ParseAcceptedDate(std::string_view text);
  // The 36-character form of a player id: lower-case hexadecimal in groups of 8-4-4-4-12.
  static bool IsPlayerIdForm(std::string_view text);

  ProfileMigration() = delete;
};

}  // namespace zibbo

#pragma once
// Why a realtime-database operation or listener failed.
#include <string>
#include <string_view>

namespace zibbo {

enum class DatabaseErrorCode {
  PermissionDenied,  // the access rules refuse it for the signed-in user
  InvalidKey,        // a path step or an object key that the database cannot hold
  InvalidJson,       // the text given as a value is not JSON
  StorageFailure,    // the database's storage could not be read or written
  Disconnected,      // the backend cannot be reached
};

struct DatabaseError {
  DatabaseErrorCode code = DatabaseErrorCode::StorageFailure;
  std::string message;

  friend bool operator==(const DatabaseError&, const DatabaseError&) = default;
};

constexpr std::string_view databaseErrorCodeName(DatabaseErrorCode code) {
  switch (code) {
    case DatabaseErrorCode::PermissionDenied:
      return "PermissionDenied";
    case DatabaseErrorCode::InvalidKey:
      return "InvalidKey";
    case DatabaseErrorCode::InvalidJson:
      return "InvalidJson";
    case DatabaseErrorCode::StorageFailure:
      return "StorageFailure";
    case DatabaseErrorCode::Disconnected:
      return "Disconnected";
  }
  return {};
}

}  // namespace zibbo

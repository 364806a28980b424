/*
 * Turns the setting's JSON text into storeItem records, where a broken outer structure gives
 * nothing but a bad field or entry costs only itself. FromJson checks the outer shape and hands
 * each entry to itemFrom. That in turn reads the string fields through text.
 */
#include "frontend/title/storeItemsArray.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/Log.h"

namespace zibbo {

namespace {

std::optional<std::string> text(const nlohmann::json& item, const char* key) {
  const auto it = item.find(key);
  if (it == item.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

storeItem itemFrom(const nlohmann::json& item) {
  storeItem out;
  if (!item.is_object()) {
    log::warning("merchandise: an entry of the list is no object; it counts as an item without a picture");
    return out;
  }
  out.order = text(item, "order").value_or("");
  out.imageURL = text(item, "imageURL").value_or("");
  out.itemURL = text(item, "itemURL").value_or("");
  // Left optional, unlike the other strings, so that a missing name stays distinct from an empty
  // one.
  out.itemName = text(item, "itemName");
  const auto date = item.find("cacheDateID");
  if (date != item.end() && date->is_number_integer()) {
    const auto value = date->get<std::int64_t>();
    // A number such as 3000000000 does not fit 32 bits and leaves the id at 0 instead of wrapping
    // to a wrong one.
    if (value >= INT32_MIN && value <= INT32_MAX) out.cacheDateID = static_cast<std::int32_t>(value);
  }
  return out;
}

}  // namespace

std::optional<storeItemsArray> storeItemsArray::FromJson(std::string_view text) {
  // With exceptions off, bad text comes back as a discarded value, which must be tested first.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    log::warning("merchandise: \"StoreItems\" is not valid JSON; no strip is built");
    return std::nullopt;
  }
  const auto list = parsed.is_object() ? parsed.find("ItemAttributesArray") : parsed.end();
  if (!parsed.is_object() || list == parsed.end() || !list->is_array()) {
    log::warning("merchandise: \"StoreItems\" has no ItemAttributesArray; no strip is built");
    return std::nullopt;
  }
  storeItemsArray out;
  for (const auto& item : *list) out.ItemAttributesArray.push_back(itemFrom(item));
  return out;
}

}  // namespace zibbo

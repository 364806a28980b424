/*
 * Plays a social network out of local files: one graph of a player and friends, one login flag,
 * and canned answers for sharing and app events. The constructor loads the graph and the kept
 * login before it posts a job; the graph stays unchanged afterwards, so worker jobs read it
 * without a lock, while mutex_ guards the two state flags that threads share. Logins and graph
 * queries are worked out on worker_, then pass through toMainThread, which runs the completion
 * from the queue or drops it once alive_ is gone.
 */
#include "services/LocalSocialNetwork.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/Log.h"
#include "core/MainThreadQueue.h"

namespace zibbo {

namespace {

using Json = nlohmann::json;

constexpr int kDefaultPictureSize = 50;
constexpr int kDefaultFriendsLimit = 25;
constexpr int kMaxFriendsLimit = 5000;

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// The whole text must be one int: "12" gives 12, while "", "12px", "+5" and an overflowing number
// give nothing. "-3" does parse, so callers check the sign themselves.
std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "a=1&b&c=x" as pairs; a key without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> queryParameters(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    // Only the first "=" splits, so "a=b=c" is the key "a" with the value "b=c". Values are taken
    // as written, without percent-decoding.
    const auto eq = part.find('=');
    if (!part.empty())
      out.emplace_back(std::string(part.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : std::string(part.substr(eq + 1)));
    // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

// The fields list "id,first_name,picture.width(120).height(120)", split at the commas outside
// parentheses.
std::vector<std::string> fieldList(std::string_view text) {
  std::vector<std::string> out;
  int depth = 0;
  std::string current;
  for (char c : text) {
    if (c == '(') ++depth;
    // A stray ")" is kept as text but must not push the depth below zero, or the commas after it
    // would no longer split.
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      if (!current.empty()) out.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next field is
      // gathered.
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

std::string fieldName(std::string_view field) { return std::string(field.substr(0, field.find_first_of(".("))); }

// The N of "name(N)" inside a field such as "picture.width(120)".
int modifier(std::string_view field, std::string_view name, int fallback) {
  // The dot and the parenthesis make the match exact. In "picture.width(120).height(90)", asking
  // for "height" finds ".height(" and reads 90 up to the next ")"; a missing, zero, negative or
  // non-numeric value takes the fallback.
  const std::string key = "." + std::string(name) + "(";
  const auto at = field.find(key);
  if (at == std::string_view::npos) return fallback;
  const auto start = at + key.size();
  const auto close = field.find(')', start);
  if (close == std::string_view::npos) return fallback;
  const auto value = number(field.substr(start, close - start));
  return value && *value > 0 ? *value : fallback;
}

// A picture file must stay inside the data folder: relative, without "..".
bool isInsideName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path{std::string(name)};
  // The three tests differ on Windows: "C:a.png" has a root name and "/a.png" a root directory,
  // yet neither is absolute, and joining either to the folder would discard part or all of it.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Whole path steps are compared, so "a..b.png" passes, while "a/../b.png" is refused even though
  // it would end up inside.
  for (const auto& step : path)
    if (step == "..") return false;
  return true;
}

// The id is the one required part: without it the person is dropped, whereas a bad first_name or
// picture costs only that field. Each type is tested before get, which throws on a mismatch.
std::optional<LocalSocialNetwork::Person> personFrom(const Json& json, const char* where) {
  if (!json.is_object() || !json.contains("id") || !json["id"].is_string() || json["id"].get<std::string>().empty()) {
    log::warning(std::string("social stand-in: ") + where + " needs an \"id\" text; left out");
    return std::nullopt;
  }
  LocalSocialNetwork::Person person;
  person.id = json["id"].get<std::string>();
  if (json.contains("first_name")) {
    if (json["first_name"].is_string())
      person.firstName = json["first_name"].get<std::string>();
    else
      log::warning("social stand-in: the \"first_name\" of " + person.id + " is not a text; left out");
  }
  if (json.contains("picture")) {
    if (json["picture"].is_string() && isInsideName(json["picture"].get<std::string>()))
      person.picture = json["picture"].get<std::string>();
    else
      log::warning("social stand-in: the picture of " + person.id + " must name a file inside the data folder");
  }
  return person;
}

}  // namespace

LocalSocialNetwork::Graph LocalSocialNetwork::defaultGraph() {
  const auto pictures = defaultPictureFiles();
  const std::vector<std::pair<const char*, const char*>> people{
      {"10000000000000001", "Sam"}, {"10000000000000002", "Mia"},  {"10000000000000003", "Leo"},
      {"10000000000000004", "Ava"}, {"10000000000000005", "Noah"}, {"10000000000000006", "Zoe"}};
  Graph graph;
  for (std::size_t i = 0; i < people.size(); ++i) {
    // The index ties the two lists together: defaultPictureFiles must return at least as many
    // names as there are people here.
    Person person{people[i].first, std::string(people[i].second), pictures[i]};
    if (i == 0)
      graph.player = std::move(person);
    else
      graph.friends.push_back(std::move(person));
  }
  return graph;
}

std::vector<std::string> LocalSocialNetwork::defaultPictureFiles() {
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i) out.push_back("social/avatar_" + std::to_string(i) + ".png");
  return out;
}

LocalSocialNetwork::Graph LocalSocialNetwork::parseGraph(std::string_view text) {
  // Starting from the defaults means that every part skipped or refused below already has its
  // value.
  Graph graph = defaultGraph();
  // With exceptions off, broken text gives a discarded value, which is not an object, so the next
  // test catches syntax errors and wrong top-level types alike.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) {
    log::warning("social stand-in: social.json is not a JSON object; the default player and friends are used");
    return graph;
  }
  if (json.contains("login")) {
    const Json& login = json["login"];
    // Comparing the JSON value directly needs no type check: a number or null equals none of the
    // texts and ends at the warning.
    if (login == "accept") {
      graph.login = LoginOutcome::Accept;
    } else if (login == "cancel") {
      graph.login = LoginOutcome::Cancel;
    } else if (login == "error") {
      graph.login = LoginOutcome::Error;
    } else {
      log::warning("social stand-in: \"login\" takes \"accept\", \"cancel\" or \"error\"; logins are accepted");
    }
  }
  // The player is settled before the friends because their ids are checked against it. When the
  // file names no player, a friend with the id "10000000000000001" therefore clashes with the
  // default one.
  if (json.contains("player"))
    if (auto player = personFrom(json["player"], "the player")) graph.player = std::move(*player);
  if (json.contains("friends")) {
    if (!json["friends"].is_array()) {
      log::warning("social stand-in: \"friends\" is not a list; the default friends are used");
    } else {
      // A list replaces the default friends as a whole, so an empty list means no friends.
      graph.friends.clear();
      for (const Json& entry : json["friends"]) {
        auto person = personFrom(entry, "a friend");
        if (!person) continue;
        const bool taken =
            person->id == graph.player.id || std::any_of(graph.friends.begin(), graph.friends.end(),
                                                         [&](const Person& p) { return p.id == person->id; });
        if (taken) {
          log::warning("social stand-in: the id " + person->id + " is there twice; the later one is left out");
          continue;
        }
        graph.friends.push_back(std::move(*person));
      }
    }
  }
  return graph;
}

LocalSocialNetwork::LocalSocialNetwork(std::filesystem::path dataFolder, MainThreadQueue& queue)
    : folder_(std::move(dataFolder)), queue_(queue) {
  const auto path = folder_ / kFileName;
  std::error_code ec;
  // The error-code overload does not throw; a path that cannot be examined counts as absent and
  // gets the default graph.
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    graph_ = parseGraph(text.str());
  } else {
    graph_ = defaultGraph();
  }
  loadSession();
}

LocalSocialNetwork::~LocalSocialNetwork() {
  // Jobs use this object's members, so they must finish first. Resetting the token afterwards
  // disarms the completions they have posted but the queue has not run.
  worker_.waitForIdle();
  alive_.reset();
}

void LocalSocialNetwork::toMainThread(std::function<void()> action) {
  // The queued action holds only a weak reference, so it does not keep the token alive. The check
  // covers the action after it as long as the destructor runs on the thread that drains the queue.
  std::weak_ptr<int> alive = alive_;
  queue_.post([alive, action = std::move(action)] {
    if (alive.lock()) action();
  });
}

void LocalSocialNetwork::init(const std::string& locale, InitDone done) {
  log::info("social stand-in: initialising for " + locale);
  toMainThread([this, done = std::move(done)] {
    {
      // The lock ends before done is called, since done may ask isInitialized, which takes the
      // same non-recursive mutex.
      std::lock_guard lock(mutex_);
      initialized_ = true;
    }
    if (done) done();
  });
}

bool LocalSocialNetwork::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalSocialNetwork::setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  log::info("social stand-in: data-processing options [" + joined(options) + "], country " + std::to_string(country) +
            ", state " + std::to_string(state));
}

void LocalSocialNetwork::activateApp() { log::info("social stand-in: app activated"); }

void LocalSocialNetwork::logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) {
  log::info("social stand-in: login asked with [" + joined(permissions) + "]");
  worker_.post([this, done = std::move(done)] {
    SocialLoginResult result;
    bool loggedIn = false;
    // A player who is already logged in succeeds whatever outcome the graph sets.
    if (isLoggedIn() || graph_.login == LoginOutcome::Accept) {
      // A login that would be forgotten at the next start counts as failed.
      loggedIn = saveSession(true);
      result.status = loggedIn ? SocialLoginStatus::LoggedIn : SocialLoginStatus::Failed;
      if (!loggedIn) result.error = "the login could not be kept";
    } else if (graph_.login == LoginOutcome::Cancel) {
      result.status = SocialLoginStatus::Cancelled;
      result.error = "cancelled";
    } else {
      result.status = SocialLoginStatus::Failed;
      result.error = "the stand-in was set to fail logins";
    }
    log::info(std::string("social stand-in: login ") + (loggedIn                                        ? "accepted"
                                                        : result.status == SocialLoginStatus::Cancelled ? "cancelled"
                                                                                                        : "failed"));
    // The flag changes on the main thread just before done runs, and after the session file was
    // written, so a caller sees the login no earlier than its completion.
    toMainThread([this, loggedIn, result, done] {
      if (loggedIn) {
        std::lock_guard lock(mutex_);
        loggedIn_ = true;
      }
      if (done) done(result);
    });
  });
}

// The flag falls at once, so a query the worker starts after this is refused; the file follows on
// the worker.
void LocalSocialNetwork::logOut() {
  {
    std::lock_guard lock(mutex_);
    loggedIn_ = false;
  }
  log::info("social stand-in: logged out");
  worker_.post([this] { saveSession(false); });
}

bool LocalSocialNetwork::isLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

void LocalSocialNetwork::graphGet(const std::string& query, GraphDone done) {
  // The login state is read when the job runs, not when the query is asked. As a login sets its
  // flag through the queue, a query sent before the login's done has run can still get "not logged
  // in".
  worker_.post([this, query, done = std::move(done)] {
    SocialGraphResult result = answer(query);
    if (result.error) log::info("social stand-in: " + query + ": " + *result.error);
    toMainThread([result = std::move(result), done] {
      if (done) done(result);
    });
  });
}

void LocalSocialNetwork::shareLink(const std::string& contentUrl, const std::string& title,
                                   const std::string& description, const std::string& pictureUrl, ShareDone done) {
  log::info("social stand-in: shared \"" + title + "\" (" + description + ") for " + contentUrl + " with " +
            pictureUrl);
  toMainThread([done = std::move(done)] {
    if (done) done(SocialShareResult{});
  });
}

// The graph ---------------------------------------------------------------------------------

SocialGraphResult LocalSocialNetwork::answer(const std::string& query) const {
  SocialGraphResult out;
  if (!isLoggedIn()) {
    out.error = "not logged in";
    return out;
  }
  const auto mark = query.find('?');
  const std::string path = query.substr(0, mark);
  const auto parameters =
      queryParameters(mark == std::string::npos ? std::string_view() : std::string_view(query).substr(mark + 1));
  // The first of several equal keys wins.
  const auto parameter = [&](std::string_view key) -> std::optional<std::string> {
    for (const auto& [k, v] : parameters)
      if (k == key) return v;
    return std::nullopt;
  };
  // The default applies only when "fields" is absent; an empty "fields=" gives an empty list, and
  // so objects without members.
  const std::vector<std::string> fields = fieldList(parameter("fields").value_or("id,first_name"));

  if (path == "/me") {
    out.result = describe(graph_.player, fields);
    return out;
  }
  if (path == "/me/friends") {
    int limit = kDefaultFriendsLimit;
    if (auto text = parameter("limit"))
      if (auto value = number(*text); value && *value >= 0) limit = std::min(*value, kMaxFriendsLimit);
    Json data = Json::array();
    for (const Person& person : graph_.friends) {
      if (static_cast<int>(data.size()) >= limit) break;
      data.push_back(describe(person, fields));
    }
    // The total ignores the limit: five friends with limit=2 give two entries and a total_count of
    // 5.
    out.result = Json{{"data", std::move(data)}, {"summary", {{"total_count", graph_.friends.size()}}}};
    return out;
  }
  // "/<id>/picture": the id is only ever looked up.
  constexpr std::string_view kPicture = "/picture";
  // The length test guarantees an id of at least one character and keeps the subtraction below
  // from wrapping: "/7/picture" has 10 characters, one more than the 9 of "/" and "/picture", so
  // the id is "7".
  if (path.size() > 1 + kPicture.size() && path.front() == '/' && path.ends_with(kPicture)) {
    const std::string id = path.substr(1, path.size() - 1 - kPicture.size());
    const Person* person = id.find('/') == std::string::npos ? find(id) : nullptr;
    if (!person) {
      out.error = "no user with the id \"" + id + "\"";
      return out;
    }
    const auto url = pictureUrl(*person);
    if (!url) {
      out.error = "the user " + id + " has no picture";
      return out;
    }
    // Only redirect=false yields JSON; otherwise the address alone goes into pictureUrl. The sizes
    // are echoed from the query, with 50 for unusable ones, and do not alter the file.
    if (parameter("redirect") == "false") {
      const auto size = [&](const char* key) {
        const auto value = number(parameter(key).value_or(""));
        return value && *value > 0 ? *value : kDefaultPictureSize;
      };
      out.result = Json{
          {"data", {{"height", size("height")}, {"is_silhouette", false}, {"url", *url}, {"width", size("width")}}}};
    } else {
      out.pictureUrl = *url;
    }
    return out;
  }
  out.error = "the stand-in does not answer \"" + path + "\"";
  return out;
}

// The pointer leads into graph_ and stays valid because the graph is not modified after
// construction.
const LocalSocialNetwork::Person* LocalSocialNetwork::find(std::string_view id) const {
  if (graph_.player.id == id) return &graph_.player;
  for (const Person& person : graph_.friends)
    if (person.id == id) return &person;
  return nullptr;
}

// Unknown fields are skipped, and a missing name or picture is left out rather than set to null.
// "name" also gets the first name, and "picture.width(120)" reports a width of 120 with the
// default height of 50.
Json LocalSocialNetwork::describe(const Person& person, const std::vector<std::string>& fields) const {
  Json out = Json::object();
  for (const std::string& field : fields) {
    const std::string name = fieldName(field);
    if (name == "id") {
      out["id"] = person.id;
    } else if (name == "first_name" || name == "name") {
      if (person.firstName) out[name] = *person.firstName;
    } else if (name == "picture") {
      if (auto url = pictureUrl(person))
        out["picture"] = {{"data",
                           {{"height", modifier(field, "height", kDefaultPictureSize)},
                            {"is_silhouette", false},
                            {"url", *url},
                            {"width", modifier(field, "width", kDefaultPictureSize)}}}};
    }
  }
  return out;
}

std::optional<std::string> LocalSocialNetwork::pictureUrl(const Person& person) const {
  if (!person.picture) return std::nullopt;
  return "file://" + (folder_ / *person.picture).lexically_normal().generic_string();
}

// The kept login ----------------------------------------------------------------------------

void LocalSocialNetwork::loadSession() {
  const auto path = folder_ / kSessionFileName;
  std::error_code ec;
  // No file is the normal state before the first login, so it brings no warning.
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_object() && json.contains("loggedIn") && json["loggedIn"].is_boolean()) {
    loggedIn_ = json["loggedIn"].get<bool>();
    return;
  }
  log::warning("social stand-in: " + path.string() + " is damaged; the player starts logged out");
}

// Writes a neighbouring temporary file and renames it over the real one, so a failed write leaves
// the previous session readable.
bool LocalSocialNetwork::saveSession(bool loggedIn) const {
  const auto path = folder_ / kSessionFileName;
  auto temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Json{{"loggedIn", loggedIn}}.dump();
    // Buffered output may fail only when it is flushed, so this comes before the stream is tested.
    // The block then closes the file, as Windows may refuse to rename an open one.
    out.flush();
    if (!out) {
      log::error("social stand-in: cannot write " + temporary.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    log::error("social stand-in: cannot keep the login in " + path.string() + " (" + ec.message() + ")");
    return false;
  }
  return true;
}

}  // namespace zibbo

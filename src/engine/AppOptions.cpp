#include "engine/AppOptions.h"

#include <charconv>
#include <cstdio>

namespace zibbo {

namespace {

bool parseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parseInsets(const std::string& s, Rect& out) {
  float v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const auto comma = s.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    long long n;
    if (!parseInt(s.substr(start, comma - start), n) || n < 0) return false;
    v[i] = static_cast<float>(n);
    start = comma + 1;
  }
  out = {v[0], v[1], v[2], v[3]};  // left, top, right, bottom
  return true;
}

}  // namespace

bool AppOptions::parseClock(const std::string& text, DateTime& utc, std::int64_t& offsetSeconds) {
  int y, mo, d, h, mi, s;
  char tail[16] = {};
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%15s", &y, &mo, &d, &h, &mi, &s, tail) < 6) return false;
  const std::string zone = tail;
  std::int64_t offset = 0;
  if (zone.empty() || zone == "Z") {
    offset = 0;
  } else if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 6 && zone[3] == ':') {
    long long zh, zm;
    if (!parseInt(zone.substr(1, 2), zh) || !parseInt(zone.substr(4, 2), zm) || zh > 14 || zm > 59) return false;
    offset = (zh * 3600 + zm * 60) * (zone[0] == '-' ? -1 : 1);
  } else {
    return false;
  }
  const DateTime local = DateTime::fromParts(y, mo, d, h, mi, s);
  if (local.isMin() && !(y == 1 && mo == 1 && d == 1 && h == 0 && mi == 0 && s == 0)) return false;
  utc = local.addSeconds(static_cast<double>(-offset)).withKind(DateTimeKind::Utc);
  offsetSeconds = offset;
  return true;
}

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument " + a;
      return std::nullopt;
    }
    const std::string key = a.substr(2);
    if (key == "headless") {
      o.headless = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    long long n;
    if (key == "frames") {
      if (!parseInt(v, n) || n < 0) {
        error = "--frames needs a count";
        return std::nullopt;
      }
      o.frames = static_cast<long>(n);
    } else if (key == "data-dir") {
      o.dataDir = v;
    } else if (key == "screenshot") {
      o.screenshot = v;
    } else if (key == "input") {
      o.inputFile = v;
    } else if (key == "scene") {
      o.scene = v;
    } else if (key == "clock") {
      DateTime utc;
      std::int64_t off;
      if (!parseClock(v, utc, off)) {
        error = "--clock needs a time like 2026-01-01T12:00:00+02:00";
        return std::nullopt;
      }
      o.clockStartUtc = utc;
      o.clockOffsetSeconds = off;
    } else if (key == "random-seed") {
      if (!parseInt(v, n) || n < 0 || n > 0xffffffffLL) {
        error = "--random-seed needs a number";
        return std::nullopt;
      }
      o.randomSeed = static_cast<std::uint32_t>(n);
    } else if (key == "safe-area") {
      Rect r;
      if (!parseInsets(v, r)) {
        error = "--safe-area needs L,T,R,B";
        return std::nullopt;
      }
      o.safeAreaInsets = r;
    } else if (key == "renderer") {
      o.renderer = RendererChoice::parse(v);
      if (!o.renderer) {
        error = "--renderer needs auto, software or accelerated";
        return std::nullopt;
      }
    } else {
      o.gameOptions[key] = v;
    }
  }
  return o;
}

}  // namespace zibbo

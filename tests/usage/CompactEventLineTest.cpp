// The shortcut for the status hook's compact lines must mean exactly what
// the general parser means: the same lines decode, to the same events, and
// every line outside the compact form still goes to the parser.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/CompactEventLine.h"
#include "app/usage/EventLineDecoder.h"
#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"
#include "tests/support/ByteMutator.h"

namespace gp {
namespace {

const std::string kRun = R"({"ts":1772614800,"date":"2026-03-04","event":"run","project":"web","title":"Fix the login flow","tty":"ttys003"})";
const std::string kDone =
    R"({"ts":1772615400,"date":"2026-03-04","event":"done","project":"web","title":"Fix the login flow","tty":"ttys003",)"
    R"("tok_in":1500,"tok_out":25,"tok_cache_w":200,"tok_cache_r":9000,"api_calls":3,"model":"claude-opus-4-6[1m]"})";

// As the status hook writes them: the client's session on every line, an
// agent's id on an agent's line.
const std::string kAgent =
    R"({"ts":1772615500,"date":"2026-03-04","event":"agent","project":"web","tty":"ttys003","tok_in":70,"tok_out":4,)"
    R"("tok_cache_w":5,"tok_cache_r":300,"api_calls":1,"model":"claude-haiku-4-5","agent":"a1b2c3",)"
    R"("session":"4f0c1d2e-9a8b-4c7d-a6e5-f4d3c2b1a090"})";

bool compact(const std::string& line) {
  std::string padded = line + std::string(16, ' ');
  CompactEventLine c;
  return c.read(padded.data(), line.size());
}

TEST(CompactEventLine, WhichLinesAreInTheCompactForm) {
  const std::string base = R"("ts":1,"date":"d","event":"run","project":"p")";
  struct Case {
    std::string line;
    bool compactForm;
  };
  const std::vector<Case> cases = {
      {kRun, true},
      {kDone, true},
      {"{" + base + "}", true},
      {"{" + base + R"(,"tty":null,"model":null,"tok_in":null})", true},
      {"{" + base + R"(,"title":""})", true},
      {R"({"ts":-42,"date":"d","event":"x","project":"p","tok_in":0})", true},
      {R"({"ts":123456789012345678,"date":"d","event":"run","project":"p"})", true},
      {kAgent, true},
      {"{" + base + R"(,"session":"s1","agent":null})", true},
      {"{" + base + R"(,"session":"s1","session":"s2"})", true},  // keys no reader uses may repeat
      {R"({"session":"s1",)" + base + "}", true},
      // Left to the general parser:
      {R"({"ts":1234567890123456789,"date":"d","event":"run","project":"p"})", false},  // 19 digits
      {R"({"ts":1.0,"date":"d","event":"run","project":"p"})", false},
      {R"({"ts":1e3,"date":"d","event":"run","project":"p"})", false},
      {R"({"ts":01,"date":"d","event":"run","project":"p"})", false},
      {R"({"ts":-,"date":"d","event":"run","project":"p"})", false},
      {R"({"ts": 1,"date":"d","event":"run","project":"p"})", false},
      {"{" + base + "} ", false},
      {"{" + base + "}\r", false},
      {"{" + base + R"(,"x":1})", false},                       // a key not read
      {"{" + base + R"(,"sessions":"s"})", false},
      {"{" + base + R"(,"session":1})", false},                 // passed over only as a text or null
      {"{" + base + R"(,"session":{"id":"s"}})", false},
      {"{" + base + R"(,"session":"café"})", false},
      {"{" + base + R"(,"session":"s)", false},
      {"{" + base + R"(,"ts":2})", false},                      // a key twice
      {"{" + base + R"(,"title":"caf\u00e9"})", false},         // an escape
      {"{" + base + ",\"title\":\"caf\xc3\xa9\"}", false},      // beyond ASCII
      {"{" + base + ",\"title\":\"a\tb\"}", false},              // a control character
      {"{" + base + R"(,"title":"say \"hi\""})", false},
      {"{" + base + R"(,"title":1})", false},
      {"{" + base + R"(,"tok_in":"1"})", false},
      {"{" + base + R"(,"tok_in":nul})", false},
      {"{" + base + R"(,"tok_in":nullx})", false},
      {R"({"ts":null,"date":"d","event":"run","project":"p"})", false},
      {R"({"date":"d","event":"run","project":"p"})", false},
      {"{" + base, false},
      {"{" + base + ",}", false},
      {"{}", false},
      {"", false},
      {"}", false},
      {R"({"ts":1,"date":"d","event":"run","project":"p)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(compact(c.line), c.compactForm) << c.line;
}

// Decodes with and without the shortcut; both must agree on every line.
void expectSameMeaning(const std::string& line, EventLineDecoder& fast, EventLineDecoder& general,
                       StringPool& pool) {
  const auto a = fast.decodeLine(line, pool);
  const auto b = general.decodeLine(line, pool);
  ASSERT_EQ(a.has_value(), b.has_value()) << line;
  if (!a) return;
  const UsageEventFields fa = a->fields(), fb = b->fields();
  EXPECT_EQ(fa.ts, fb.ts) << line;
  EXPECT_EQ(fa.date, fb.date) << line;
  EXPECT_EQ(fa.event, fb.event) << line;
  EXPECT_EQ(a->kind(), b->kind()) << line;
  EXPECT_EQ(fa.project, fb.project) << line;
  EXPECT_EQ(fa.title, fb.title) << line;
  EXPECT_EQ(fa.tty, fb.tty) << line;
  EXPECT_EQ(fa.tok_in, fb.tok_in) << line;
  EXPECT_EQ(fa.tok_out, fb.tok_out) << line;
  EXPECT_EQ(fa.tok_cache_w, fb.tok_cache_w) << line;
  EXPECT_EQ(fa.tok_cache_r, fb.tok_cache_r) << line;
  EXPECT_EQ(fa.api_calls, fb.api_calls) << line;
  EXPECT_EQ(fa.model, fb.model) << line;
  EXPECT_EQ(a->isFollowUp(), b->isFollowUp()) << line;
}

TEST(CompactEventLine, ShortcutAndParserAgreeOnDamagedLines) {
  EventLineDecoder fast;
  EventLineDecoder general(std::size_t{1} << 20, /*compactShortcut=*/false);
  StringPool pool;
  test::ByteMutator m(1717);
  int compactSeen = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string& sample = i % 3 == 0 ? kRun : i % 3 == 1 ? kDone : kAgent;
    const std::string line = m.chance(50) ? m.mutateJson(sample) : m.mutate(sample);
    if (line.find('\n') != std::string::npos) continue;
    compactSeen += compact(line);
    expectSameMeaning(line, fast, general, pool);
    if (HasFatalFailure()) return;
  }
  // The mutations reach both sides of the shortcut.
  EXPECT_GT(compactSeen, 1000);
  EXPECT_LT(compactSeen, 18000);
}

// A run of lines is read in one pass: a line in the compact form is found
// by reading it, the others by their line feed. Whatever follows a compact
// line's closing brace, the run must give what its lines give one by one.
TEST(CompactEventLine, ARunOfLinesGivesWhatItsLinesGiveOneByOne) {
  const std::string session = kRun.substr(0, kRun.size() - 1) + R"(,"session":"4f0c1d2e-9a8b-4c7d"})";
  const std::vector<std::string> runs = {
      kRun + "\n" + kDone + "\n" + kAgent + "\n",
      kRun + "x\n" + kDone + "\n",                 // bytes after the brace
      kRun + kDone + "\n" + kRun + "\n",            // two objects on one line
      kRun + " \n" + kDone + "\n",                 // a space after the brace
      "\n\n" + kDone + "\n\n" + session + "\n",      // empty lines, the hook's session key
      kDone + "\n" + kRun,                          // the last line without its line feed
      kRun + "\r\n" + kDone + "\n",                // a carriage return
      R"({"ts":1,"date":"d","event":"run","project":"p","title":"a)" "\n" + kRun + "\n",  // cut inside a text
  };
  for (const std::size_t maxLine : {std::size_t{1} << 20, kRun.size(), kRun.size() - 1}) {
    for (const std::string& run : runs) {
      SCOPED_TRACE(run);
      SCOPED_TRACE(maxLine);
      EventLineDecoder bulk(maxLine);
      EventLineDecoder single(maxLine);
      std::string padded = run + std::string(simdjson::SIMDJSON_PADDING, ' ');
      UsageEventList list;
      const EventLineDecoder::Counts counts = bulk.decodeLines(padded.data(), run.size(), list);
      StringPool pool;
      std::vector<UsageEventFields> expected;
      std::size_t lines = 0;
      for (std::size_t at = 0; at < run.size();) {
        std::size_t nl = run.find('\n', at);
        if (nl == std::string::npos) nl = run.size();
        if (nl > at) {
          ++lines;
          if (auto e = single.decodeLine(std::string_view(run).substr(at, nl - at), pool)) expected.push_back(e->fields());
        }
        at = nl + 1;
      }
      EXPECT_EQ(counts.lines, lines);
      EXPECT_EQ(list.snapshot().fields(), expected);
      EXPECT_EQ(bulk.linesTooLong(), single.linesTooLong());
    }
  }
}

}  // namespace
}  // namespace gp

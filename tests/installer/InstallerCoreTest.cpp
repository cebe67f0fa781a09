// The install steps and the uninstall on a temporary home with a fake payload.
#include "installer/InstallerCore.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/EditorExtensions.h"

namespace gp::installer {
namespace {

using testing::CountingQuitter;
using testing::FakePayload;
using testing::makePayload;
using testing::present;
using testing::readText;
using testing::TempDir;
using testing::writeText;

using testing::kEnglish;

// Runs the install steps and the uninstall inside the test process, then compares what they report
// with the files they left. Each call to core() builds a new engine from the fixture's current
// paths, so an uninstall knows of an earlier install through the disk alone. The quitter records
// the folders it is asked about, and a test that runs several operations clears that record before
// it counts. The derived fixture further down adds checks for the program link and for bundles in
// the old places.
class InstallerCoreTest : public ::testing::Test {
 protected:
  InstallerCoreTest() : payload_(makePayload(tmp_ / "prefix")) {
    // The places are written out instead of resolved, so no environment variable of the machine
    // can change them.
    paths_ = InstallPaths{tmp_ / "root/Applications", tmp_ / "root/home", true};
    EXPECT_TRUE(files::makeDirs(paths_.oldApplications).ok());
    EXPECT_TRUE(files::makeDirs(paths_.home).ok());
  }

  InstallerCore core(const Payload& payload, const ILang& lang = kEnglish) {
    return InstallerCore(paths_, payload, lang, quitter_);
  }
  // Built anew at each call, so a test may delete a file from the fake prefix first and the next
  // install works from what is left.
  Payload fullPayload() const { return Payload::fromPrefix(payload_.prefix); }
  // The results come in step order, and the tests rely on the positions: 0 is the app, 1 the
  // hooks, 2 the editor extension.
  std::vector<StepResult> install(const ILang& lang = kEnglish) { return core(fullPayload(), lang).install(); }
  std::string home(const std::string& rel) const { return paths_.home + "/" + rel; }
  // An editor counts as found when its dot folder exists in the home, so making an empty folder is
  // enough to stand for one.
  void addEditor(const char* folder) { ASSERT_TRUE(files::makeDirs(home(folder)).ok()); }
  // Names in a folder that the installer staged and should have cleaned away.
  std::vector<std::string> hiddenIn(const std::string& folder) const {
    std::vector<std::string> hidden;
    // A folder that cannot be listed counts as empty. A clean result therefore does not prove that
    // the folder exists, and tests check its contents separately.
    for (const auto& name : files::listDir(folder).valueOr({})) {
      if (name.front() == '.') hidden.push_back(name);
    }
    return hidden;
  }

  // Has to stay above payload_: members are initialised in the order of their declaration, and the
  // constructor builds the payload inside this folder.
  TempDir tmp_;
  FakePayload payload_;
  InstallPaths paths_;
  CountingQuitter quitter_;
};

TEST_F(InstallerCoreTest, InstallPutsEverythingInPlaceInStepOrder) {
  addEditor(".vscode");
  addEditor(".windsurf");
  std::vector<InstallStep> seen;
  InstallerCore engine = core(fullPayload());
  EXPECT_FALSE(engine.isAlreadyInstalled());
  // The callback must be called once for each step, in order. A step that is repeated or left out
  // would show up in the list compared below.
  auto results = engine.install([&](InstallStep step) { seen.push_back(step); });

  EXPECT_EQ(seen, (std::vector<InstallStep>{InstallStep::app, InstallStep::hooks, InstallStep::extensions}));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].step, InstallStep::app);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].detail, "Installed to " + paths_.appDir());
  EXPECT_TRUE(results[1].ok);
  EXPECT_EQ(results[1].detail, "Wired into ~/.claude/settings.json");
  EXPECT_TRUE(results[2].ok);
  EXPECT_FALSE(results[2].skipped);
  EXPECT_EQ(results[2].detail, "Installed into VS Code, Windsurf — reload the window");
  // One request in the whole install, and it names the app's folder, not the program file in it.
  EXPECT_EQ(quitter_.asked, std::vector<std::string>{paths_.appDir()});
  // The same engine said false before the install, so it looks at the disk at each call and does
  // not keep its first answer.
  EXPECT_TRUE(engine.isAlreadyInstalled());

  EXPECT_EQ(paths_.installedProgram(), paths_.home + "/.local/share/glimmerpod/glimmerpod");
  EXPECT_EQ(readText(paths_.installedProgram()), "#!/bin/sh\n# new\n");
  EXPECT_EQ(testing::modeOf(paths_.installedProgram()), 0755u);
  for (const char* script : {"glimmerpod-status.sh", "glimmerpod-hook", "glimmerpod-usage.py"}) {
    EXPECT_EQ(testing::modeOf(paths_.hooksDir() + "/" + script), 0755u) << script;
  }
  EXPECT_NE(readText(paths_.settings()).find("glimmerpod-status.sh session-start"), std::string::npos);
  for (const char* editor : {".vscode", ".windsurf"}) {
    // Compares the full list of files, so a leftover from staging or an extra file in the
    // extension folder would fail as well.
    EXPECT_EQ(*files::listDir(home(editor) + "/extensions/glimmerpod.focus-1.2.3"),
              (std::vector<std::string>{"extension.js", "package.json"}))
        << editor;
  }
  // An editor that was not found gets no folder. Creating one would make that editor count as
  // installed the next time.
  EXPECT_FALSE(present(home(".cursor")));
}

TEST_F(InstallerCoreTest, ReinstallReplacesOurItemsOnlyAndLeavesNothingStaged) {
  addEditor(".cursor");
  writeText(paths_.appDir() + "/old-only", "old");
  writeText(paths_.hooksDir() + "/glimmerpod-status.sh", "old status");
  writeText(paths_.hooksDir() + "/someone-elses.sh", "keep");
  // Two of these are ours, one older and one with the version about to be installed; the third
  // belongs to someone else.
  for (const char* name : {"glimmerpod.focus-0.0.3", "glimmerpod.focus-1.2.3", "other.tool-1.0.0"}) {
    writeText(home(".cursor/extensions/") + name + "/package.json", "{}");
  }

  for (const auto& result : install()) EXPECT_TRUE(result.ok) << result.detail;

  EXPECT_TRUE(present(paths_.appDir() + "/old-only")) << "only the program is replaced in its folder";
  EXPECT_EQ(readText(paths_.installedProgram()), "#!/bin/sh\n# new\n");
  EXPECT_EQ(readText(paths_.hooksDir() + "/glimmerpod-status.sh"), "#!/bin/sh\n# status new\n");
  EXPECT_EQ(readText(paths_.hooksDir() + "/someone-elses.sh"), "keep");
  // The older version is gone, the same version has been replaced and the foreign folder is still
  // there. Leaving the older one would give the editor two copies of the extension.
  EXPECT_EQ(*files::listDir(home(".cursor/extensions")),
            (std::vector<std::string>{"glimmerpod.focus-1.2.3", "other.tool-1.0.0"}));
  EXPECT_EQ(readText(home(".cursor/extensions/glimmerpod.focus-1.2.3/extension.js")), "// new\n");
  // Staged items have names that start with a dot. The four folders that receive files are checked
  // in turn, since each could keep such an item by itself.
  EXPECT_TRUE(hiddenIn(paths_.appDir()).empty());
  EXPECT_TRUE(hiddenIn(paths_.home + "/.local/bin").empty());
  EXPECT_TRUE(hiddenIn(paths_.hooksDir()).empty());
  EXPECT_TRUE(hiddenIn(home(".cursor/extensions")).empty());
}

TEST_F(InstallerCoreTest, BrokenPackagesFailTheirStepsAndTouchNothing) {
  struct Case {
    const char* name;
    const char* remove;  // path under the prefix, "" for no prefix at all
    bool ok[3];
  };
  // Each case removes one path and says which steps may still succeed, in step order. The program
  // lies under bin, so losing the whole share folder fails the hooks and the extension but not the
  // app. An empty path means that no prefix was found at all.
  const Case cases[] = {
      {"no prefix", "", {false, false, false}},
      {"no program", "bin/glimmerpod", {false, true, true}},
      {"no payload folder", "share/glimmerpod", {true, false, false}},
      {"no hooks folder", "share/glimmerpod/hooks", {true, false, true}},
      {"no status script", "share/glimmerpod/hooks/glimmerpod-status.sh", {true, false, true}},
      {"no extension", "share/glimmerpod/vscode-extension", {true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own prefix and home. With shared ones, files from an earlier case would
    // break the checks that nothing was written. Replacing paths_ is enough, because core() reads
    // it when it is called.
    TempDir run;
    FakePayload fresh = makePayload(run / "prefix");
    paths_ = InstallPaths{run / "Applications", run / "home", true};
    ASSERT_TRUE(files::makeDirs(paths_.oldApplications).ok());
    // With an editor present, a success of the extension step means that files were really
    // installed.
    ASSERT_TRUE(files::makeDirs(paths_.home + "/.vscode").ok());
    Payload payload;
    if (std::string(c.remove).empty()) {
      payload = Payload::fromPrefix(std::nullopt);
    } else {
      ASSERT_TRUE(files::removeTree(fresh.prefix + "/" + c.remove).ok());
      payload = Payload::fromPrefix(fresh.prefix);
    }
    // The quitter is shared by all the cases, so requests from the previous one have to be dropped
    // before the check that none were made.
    quitter_.asked.clear();
    auto results = core(payload).install();
    ASSERT_EQ(results.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i].ok, c.ok[i]) << i << ": " << results[i].detail;
    if (!c.ok[0]) {
      EXPECT_EQ(results[0].detail, "Broken package: the bundled Glimmerpod program is missing");
      EXPECT_TRUE(quitter_.asked.empty()) << "nothing is quit for a package that cannot install";
    }
    // The package is checked before anything is written: neither the hooks folder nor the settings
    // file appears. A settings file that names a missing script would make each hook call fail.
    if (!c.ok[1]) {
      EXPECT_EQ(results[1].detail, "Broken package: hook scripts are missing");
      EXPECT_FALSE(present(paths_.settings())) << "never wired to a missing script";
      EXPECT_FALSE(present(paths_.hooksDir()));
    }
    if (!c.ok[2]) {
      EXPECT_EQ(results[2].detail, "Broken package: extension files are missing");
    }
  }
}

TEST_F(InstallerCoreTest, AMissingUsageScriptIsNoProblem) {
  // Differs from the status script, whose absence fails the step in the table above. This one is
  // simply not copied, and the message is the same as for a full install.
  ASSERT_TRUE(files::remove(payload_.hooks() + "/glimmerpod-usage.py").ok());
  auto results = install();
  EXPECT_TRUE(results[1].ok) << results[1].detail;
  EXPECT_EQ(results[1].detail, "Wired into ~/.claude/settings.json");
  EXPECT_TRUE(present(paths_.hooksDir() + "/glimmerpod-status.sh"));
  EXPECT_FALSE(present(paths_.hooksDir() + "/glimmerpod-usage.py"));
}

TEST_F(InstallerCoreTest, AFailedCopyKeepsTheOldAppAndTheOtherStepsRun) {
  writeText(paths_.installedProgram(), "old");
  // Locks the folder that holds the old program, so the new one can neither be placed beside it
  // nor take its name.
  testing::Unchangeable locked(paths_.appDir());
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  auto results = install();
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].detail.rfind("Copy failed: ", 0), 0u) << results[0].detail;
  EXPECT_GT(results[0].detail.size(), std::string("Copy failed: ").size()) << "the reason follows";
  // The old program still has its full content, so a failed copy leaves a working install and not
  // half a file.
  EXPECT_EQ(readText(paths_.installedProgram()), "old");
  EXPECT_TRUE(results[1].ok);
  // No editor folder exists in this home, so the extension step is skipped, and a skipped step
  // counts as ok.
  EXPECT_TRUE(results[2].ok);
}

TEST_F(InstallerCoreTest, HookStepFailuresAreReportedWithTheReason) {
  // A file where the hooks folder belongs: no script, no wiring.
  writeText(paths_.hooksDir(), "in the way");
  auto blocked = install();
  EXPECT_FALSE(blocked[1].ok);
  EXPECT_EQ(blocked[1].detail.rfind("Writing ~/.claude/hooks failed: ", 0), 0u) << blocked[1].detail;
  EXPECT_FALSE(present(paths_.settings()));
  // The three situations share one home. The blocking file has to go, or the next install would
  // fail for the first reason again.
  ASSERT_TRUE(files::remove(paths_.hooksDir()).ok());

  // A settings object that cannot be kept whole: scripts go in, the step fails, the file stays.
  const std::string tooLong = R"({"n": 123456789012345678901234567890})";
  writeText(paths_.settings(), tooLong);
  // The number has thirty digits, more than a 64-bit integer can hold, so reading the file and
  // writing it back would change the user's value.
  auto refused = install();
  EXPECT_FALSE(refused[1].ok);
  EXPECT_NE(refused[1].detail.find("is not valid JSON"), std::string::npos) << refused[1].detail;
  EXPECT_EQ(readText(paths_.settings()), tooLong);
  EXPECT_TRUE(present(paths_.hooksDir() + "/glimmerpod-status.sh"));

  // Not JSON at all: backed up beside it and rebuilt; the step succeeds and says so.
  writeText(paths_.settings(), "{ not json");
  auto rebuilt = install();
  EXPECT_TRUE(rebuilt[1].ok) << rebuilt[1].detail;
  const std::string prefix = "settings.json was unreadable — backed up as settings.json.bak-";
  ASSERT_EQ(rebuilt[1].detail.rfind(prefix, 0), 0u) << rebuilt[1].detail;
  // Cuts the backup's file name out of the message. The prefix ends in "settings.json.bak-", which
  // is 18 bytes long, so the name starts 18 bytes before the prefix ends. The last nine bytes of
  // the message follow the name and are left off. A change to the wording at either end has to be
  // followed here.
  const std::string name = rebuilt[1].detail.substr(prefix.size() - 18, rebuilt[1].detail.size() - prefix.size() + 18 - 9);
  EXPECT_EQ(readText(paths_.claudeDir() + "/" + name), "{ not json");
  EXPECT_NE(readText(paths_.settings()).find("glimmerpod-status.sh"), std::string::npos);
}

TEST_F(InstallerCoreTest, ExtensionStepNamesTheEditorsThatReceivedIt) {
  struct Case {
    std::vector<const char*> editors;
    bool zh;
    const char* detail;
    bool skipped;
  };
  // The editors are named in a fixed order, whatever order their folders were made in: the third
  // case makes Windsurf first but expects VS Code first. Chinese joins the names with its own list
  // mark.
  const Case cases[] = {
      {{}, false, "No VS Code / Cursor / Windsurf found — skipped", true},
      {{".cursor"}, false, "Installed into Cursor — reload the window", false},
      {{".windsurf", ".vscode", ".cursor"}, false, "Installed into VS Code, Cursor, Windsurf — reload the window", false},
      {{".windsurf", ".vscode", ".cursor"}, true, "已装入 VS Code、Cursor、Windsurf，重载窗口后生效", false},
      {{}, true, "没检测到 VS Code / Cursor / Windsurf，已跳过", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    // Clears away the editors of the previous case, which would otherwise still be found and
    // named.
    ASSERT_TRUE(files::removeTree(paths_.home).ok());
    for (const char* editor : c.editors) addEditor(editor);
    auto results = install(ILang(c.zh));
    EXPECT_TRUE(results[2].ok);
    EXPECT_EQ(results[2].skipped, c.skipped);
    EXPECT_EQ(results[2].detail, c.detail);
  }
}

TEST_F(InstallerCoreTest, AnEditorThatCouldNotReceiveTheExtensionFailsTheStep) {
  addEditor(".vscode");
  // Writing this file also creates the .cursor folder, so Cursor counts as found, but the file
  // stands where its extensions folder has to be.
  writeText(home(".cursor/extensions"), "a file, not a folder");
  auto results = install();
  EXPECT_FALSE(results[2].ok);
  EXPECT_FALSE(results[2].skipped);
  // One failed editor fails the whole step, yet the message still names the editor that worked,
  // and its files stay in place.
  EXPECT_EQ(results[2].detail.rfind("Installed into VS Code; installing into Cursor failed: ", 0), 0u)
      << results[2].detail;
  EXPECT_TRUE(present(home(".vscode/extensions/glimmerpod.focus-1.2.3/extension.js")));

  ASSERT_TRUE(files::removeTree(home(".vscode")).ok());
  // With no editor left that succeeds, the message drops its first half and begins with the
  // failure.
  auto alone = install();
  EXPECT_EQ(alone[2].detail.rfind("Installing into Cursor failed: ", 0), 0u) << alone[2].detail;
}

TEST_F(InstallerCoreTest, ExtensionFolderNameUsesOnlyAPlainVersion) {
  struct Case {
    const char* packageJson;
    const char* folder;
  };
  // The version becomes part of a folder name, so letters, digits, dots, "-" and "+" pass, while a
  // slash, a space or an empty text do not. "../../evil" would otherwise lead out of the
  // extensions folder. A version that is not a string, or a file that is not a JSON object, gives
  // the same fallback of 0.0.5.
  const Case cases[] = {
      {R"({"version": "0.0.9"})", "glimmerpod.focus-0.0.9"},
      {R"({"version": "1.0.0-beta+2"})", "glimmerpod.focus-1.0.0-beta+2"},
      {R"({"name": "focus"})", "glimmerpod.focus-0.0.5"},
      {R"({"version": 3})", "glimmerpod.focus-0.0.5"},
      {R"({"version": "../../evil"})", "glimmerpod.focus-0.0.5"},
      {R"({"version": "1.0 beta"})", "glimmerpod.focus-0.0.5"},
      {R"({"version": ""})", "glimmerpod.focus-0.0.5"},
      {R"(["0.0.9"])", "glimmerpod.focus-0.0.5"},
      {"not json", "glimmerpod.focus-0.0.5"},
  };
  for (const auto& c : cases) {
    writeText(payload_.extension() + "/package.json", c.packageJson);
    EXPECT_EQ(EditorExtensions::folderName(payload_.extension()), c.folder) << c.packageJson;
  }
  // A missing file gives the fallback too, so a name can be formed in every one of these cases.
  ASSERT_TRUE(files::remove(payload_.extension() + "/package.json").ok());
  EXPECT_EQ(EditorExtensions::folderName(payload_.extension()), "glimmerpod.focus-0.0.5");
}

TEST_F(InstallerCoreTest, UninstallRemovesWhatWasInstalledAndListsIt) {
  addEditor(".vscode");
  addEditor(".windsurf");
  // A setting of the user's own, there before the install, which has to be all that is left once
  // our entries are taken out.
  writeText(paths_.settings(), R"({"model": "opus"})");
  ASSERT_TRUE(install()[1].ok);
  writeText(paths_.stateDir() + "/state-pts3", "working");
  writeText(paths_.hooksDir() + "/mine.sh", "keep");
  writeText(paths_.claudeDir() + "/settings.json.bak-2025-01-01T00-00-00Z", "backup");
  // Planted after the install, because an install removes older versions itself. This way the
  // uninstall has to find both versions.
  writeText(home(".vscode/extensions/glimmerpod.focus-0.0.3/package.json"), "{}");
  writeText(home(".vscode/extensions/other.tool-1/package.json"), "{}");
  // The install has already asked once. Without clearing, the check below would see two requests
  // and could not tell whose they were.
  quitter_.asked.clear();

  UninstallResult result = core(fullPayload()).uninstall();
  // Each kind of item is listed once, however many places it was in: two editors held the
  // extension here, and it has one label.
  EXPECT_EQ(result.labels,
            (std::vector<std::string>{"App", "hook & state files", "settings.json wiring", "editor extension"}));
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(quitter_.asked, std::vector<std::string>{paths_.appDir()});
  EXPECT_FALSE(present(paths_.appDir()));
  EXPECT_FALSE(present(paths_.programLink()));
  EXPECT_FALSE(present(paths_.iconTheme() + "/scalable/apps/glimmerpod.svg"));
  EXPECT_FALSE(present(paths_.stateDir()));
  // The hooks folder survives because the user's script is in it; our scripts beside it are gone.
  EXPECT_EQ(*files::listDir(paths_.hooksDir()), std::vector<std::string>{"mine.sh"});
  // The file is written out anew with two-space indents and a closing line break. The user's
  // setting is kept, but not the single-line layout it was first written in.
  EXPECT_EQ(readText(paths_.settings()), "{\n  \"model\": \"opus\"\n}\n");
  EXPECT_TRUE(present(paths_.claudeDir() + "/settings.json.bak-2025-01-01T00-00-00Z"));
  // Both of our versions are gone. The folder stays, unlike the one for Windsurf, because another
  // extension still uses it.
  EXPECT_EQ(*files::listDir(home(".vscode/extensions")), std::vector<std::string>{"other.tool-1"});
  EXPECT_FALSE(present(home(".windsurf/extensions"))) << "the install made it, and it is empty again";

  UninstallResult again = core(fullPayload()).uninstall();
  EXPECT_TRUE(again.labels.empty());
  EXPECT_TRUE(again.failures.empty());
}

TEST_F(InstallerCoreTest, UninstallTakesAwayTheEmptyFoldersTheInstallMadeAndNoOthers) {
  addEditor(".vscode");
  // Has to come before the first install, since what counts is whether the folder existed at that
  // moment. Being empty alone must not get it removed.
  ASSERT_TRUE(files::makeDirs(home(".local/bin")).ok());  // the user's own, empty
  ASSERT_TRUE(install()[0].ok);
  install();  // a reinstall forgets nothing the first one made
  // Puts a foreign file into a folder that the install made. Such a folder may be removed only if
  // it is empty, so this one has to stay while its neighbours go.
  writeText(paths_.iconTheme() + "/48x48/apps/theirs.png", "another program's icon");
  // A ledger someone else wrote names nothing outside the install's places.
  writeText(paths_.appDir() + "/made-folders",
            readText(paths_.appDir() + "/made-folders") + (tmp_ / "empty") + "\n");
  // The folder named by the added line has to exist and be empty. Otherwise its survival would
  // prove nothing about how the list is checked.
  ASSERT_TRUE(files::makeDirs(tmp_ / "empty").ok());
  EXPECT_TRUE(core(fullPayload()).uninstall().failures.empty());

  EXPECT_TRUE(present(home(".local/bin"))) << "it was there before";
  EXPECT_TRUE(present(tmp_ / "empty"));
  EXPECT_TRUE(present(home(".vscode")));
  // Folders the install created on the way are gone, from the hooks folder up to the app's own
  // data folder. The user's .vscode folder above one of them is still there.
  for (const std::string& made : {paths_.hooksDir(), home(".vscode/extensions"), paths_.iconTheme() + "/16x16",
                                  paths_.iconTheme() + "/scalable", paths_.dataHome() + "/applications",
                                  paths_.dataHome() + "/glimmerpod"})
    EXPECT_FALSE(present(made)) << made;
  EXPECT_TRUE(present(paths_.iconTheme() + "/48x48/apps/theirs.png")) << "a folder filled since stays";
}

TEST_F(InstallerCoreTest, UninstallListsOnlyWhatItFoundAndReallyRemoved) {
  writeText(paths_.stateDir() + "/events.jsonl", "{}\n");
  // A settings file that cannot be read is no reason to fail an uninstall: it leads to a warning,
  // no label for the wiring, and no change to the file.
  writeText(paths_.settings(), "{ broken");
  UninstallResult onlyState = core(fullPayload()).uninstall();
  EXPECT_EQ(onlyState.labels, std::vector<std::string>{"hook & state files"});
  EXPECT_TRUE(onlyState.failures.empty());
  ASSERT_EQ(onlyState.warnings.size(), 1u) << "the unreadable settings file is mentioned";
  EXPECT_EQ(readText(paths_.settings()), "{ broken");

  writeText(paths_.stateDir() + "/icons/a.png", "png");
  // Deleting a file needs write access to the folder that holds it, so locking this folder keeps
  // the picture and everything above it in place.
  testing::Unchangeable locked(paths_.stateDir() + "/icons");
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  UninstallResult stuck = core(fullPayload()).uninstall();
  EXPECT_TRUE(stuck.labels.empty()) << "the data folder is still there";
  // One entry for one obstacle: the folders above that could not be removed either are not
  // reported as failures of their own.
  ASSERT_EQ(stuck.failures.size(), 1u);
  EXPECT_NE(stuck.failures[0].find("icons"), std::string::npos) << stuck.failures[0];
}

}  // namespace
}  // namespace gp::installer

namespace gp::installer {
namespace {

// Adds what is needed to look at the old app bundles and at the link on the PATH. The fixture's
// members and helpers are inherited, but its tests are not run again.
class InstallPlacesTest : public InstallerCoreTest {
 protected:
  std::string oldBundle(const std::string& applications) const { return applications + "/Glimmerpod.app"; }
  std::string linkTarget(const std::string& link) const {
    std::string buffer(4096, '\0');
    // Reads the link's own text without following it, so it works for a link whose target is gone.
    // readlink adds no zero byte at the end, hence the cut to the returned length. A missing name
    // or a plain file gives -1 and so an empty string.
    ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    return n > 0 ? buffer.substr(0, static_cast<size_t>(n)) : std::string();
  }
};

TEST_F(InstallPlacesTest, InstallPutsTheLinkAndIconsInPlaceAndClearsTheOldInstalls) {
  // Both old places held a copy, and the link on the PATH went to one of them.
  const std::string homeApplications = paths_.home + "/Applications";
  for (const std::string& folder : {paths_.oldApplications, homeApplications})
    writeText(oldBundle(folder) + "/Contents/MacOS/glimmerpod", "old");
  ASSERT_TRUE(files::makeDirs(paths_.home + "/.local/bin").ok());
  // The link points into a bundle that the install is about to delete. If it were not replaced,
  // the command would lead nowhere afterwards.
  ASSERT_EQ(::symlink((oldBundle(homeApplications) + "/Contents/MacOS/glimmerpod").c_str(),
                      paths_.programLink().c_str()),
            0);
  InstallerCore engine = core(fullPayload());
  EXPECT_TRUE(engine.isAlreadyInstalled()) << "an old install counts";

  auto results = engine.install();
  ASSERT_TRUE(results[0].ok) << results[0].detail;
  EXPECT_EQ(results[0].detail, "Installed to " + paths_.appDir()) << "nothing went wrong on the way";
  // Checks where the link points, while the next line reads through it and so shows that the
  // target exists and is the new program.
  EXPECT_EQ(linkTarget(paths_.programLink()), paths_.installedProgram());
  EXPECT_EQ(readText(paths_.programLink()), "#!/bin/sh\n# new\n");
  EXPECT_EQ(readText(paths_.iconTheme() + "/16x16/apps/glimmerpod.png"), "png16 new");
  EXPECT_EQ(readText(paths_.iconTheme() + "/256x256/apps/glimmerpod.png"), "png256 new");
  EXPECT_EQ(readText(paths_.iconTheme() + "/scalable/apps/glimmerpod.svg"), "<svg/> new");
  EXPECT_FALSE(present(oldBundle(paths_.oldApplications)));
  EXPECT_FALSE(present(oldBundle(homeApplications)));
  // The old folder in the home is removed once nothing is left in it. The other old place is just
  // as empty but is kept.
  EXPECT_FALSE(present(homeApplications)) << "the emptied old folder goes too";
  EXPECT_TRUE(present(paths_.oldApplications)) << "a folder that is not the home's stays";

  // Uninstall takes every piece; someone else's files beside them stay.
  writeText(paths_.iconTheme() + "/16x16/apps/other.png", "theirs");
  // This comes from a new engine, which has to find the link, the icons and the app folder again
  // by itself.
  UninstallResult removed = core(fullPayload()).uninstall();
  EXPECT_TRUE(removed.failures.empty());
  EXPECT_EQ(removed.labels.front(), "App");
  for (const std::string& gone : {paths_.appDir(), paths_.programLink(), paths_.desktopEntry(),
                                  paths_.iconTheme() + "/16x16/apps/glimmerpod.png",
                                  paths_.iconTheme() + "/scalable/apps/glimmerpod.svg"})
    EXPECT_FALSE(present(gone)) << gone;
  EXPECT_EQ(readText(paths_.iconTheme() + "/16x16/apps/other.png"), "theirs");
}

TEST_F(InstallPlacesTest, UninstallAloneClearsAnOldInstall) {
  // No install runs in this test. The old bundle alone has to be enough for the uninstall to find
  // something and to list it as "App".
  writeText(oldBundle(paths_.home + "/Applications") + "/Contents/MacOS/glimmerpod", "old");
  writeText(paths_.home + "/Applications/Notes.txt", "theirs");
  UninstallResult removed = core(fullPayload()).uninstall();
  EXPECT_EQ(removed.labels, std::vector<std::string>{"App"});
  EXPECT_FALSE(present(oldBundle(paths_.home + "/Applications")));
  EXPECT_EQ(readText(paths_.home + "/Applications/Notes.txt"), "theirs") << "a folder in use stays";
}

TEST_F(InstallPlacesTest, ANameOnThePathThatIsNotOursIsLeftAlone) {
  struct Case {
    const char* what;
    bool file;          // a file of the user's, else a link to another program
    // A plain file may be the user's own work, so it is kept and the message says so. A link can
    // be replaced without losing what it points to.
    bool keptOnInstall;
  } cases[] = {{"the user's own script", true, true}, {"a link to another program", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)files::remove(paths_.programLink());
    ASSERT_TRUE(files::makeDirs(paths_.home + "/.local/bin").ok());
    // The two kinds of name are set up differently: the file is written with content that can be
    // read back, the link is made to a program outside the test folder.
    if (c.file)
      writeText(paths_.programLink(), "mine");
    else
      ASSERT_EQ(::symlink("/usr/bin/true", paths_.programLink().c_str()), 0);
    auto results = install();
    ASSERT_TRUE(results[0].ok) << "the program installs all the same";
    if (c.keptOnInstall) {
      EXPECT_EQ(readText(paths_.programLink()), "mine");
      // The step still succeeds, so this note in its message is the one sign that the command on
      // the PATH does not start the new program.
      EXPECT_NE(results[0].detail.find("is not a link of ours"), std::string::npos) << results[0].detail;
    } else {
      EXPECT_EQ(linkTarget(paths_.programLink()), paths_.installedProgram()) << "a link is only a pointer: ours now";
    }
  }
  // Uninstall removes only a link that points at our program.
  (void)files::remove(paths_.programLink());
  // The last case left our own link here, so it is swapped for a foreign one. The uninstall has to
  // decide by the link's target, since the name is the same in both situations.
  ASSERT_EQ(::symlink("/usr/bin/true", paths_.programLink().c_str()), 0);
  core(fullPayload()).uninstall();
  EXPECT_EQ(linkTarget(paths_.programLink()), "/usr/bin/true");
}

}  // namespace
}  // namespace gp::installer

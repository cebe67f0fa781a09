/*
 * Runs file reads, stat calls, atomic and create-only writes, private folders, and tree removal
 * and copying against a real file system. The fixture gives each test its own temporary folder,
 * and a derived fixture also fixes the umask so that new permissions can be compared exactly.
 * Failures are checked by the errno value in the returned error, and often by looking at what is
 * left on disk afterwards. Many cases plant symbolic links or FIFOs to pin down which calls follow
 * them and which refuse. The last two tests cover path text and the HOME variable and need no
 * folder.
 */
#include "platform/foundation/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "tests/support/TempDir.h"

namespace gp::files {
namespace {

using test::TempDir;

// Makes n predictable letters, starting a, h, o, v, c. Since 7 and 26 share no factor the sequence
// repeats only every 26 bytes, so data shifted by a chunk shows up as a mismatch: 65536 bytes, for
// example, is 16 past a multiple of 26.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
  return s;
}

class FilesTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// ---- bounded reads ----

TEST_F(FilesTest, ReadFileHonoursTheCap) {
  struct Case {
    std::string content;
    std::size_t cap;
    bool ok;
  };
  // The cap is inclusive: three bytes pass a cap of 3, while four fail with EFBIG instead of
  // coming back cut short. The last two rows test the same edge on a file too large for one small
  // buffer.
  const Case cases[] = {
      {"", 0, true},
      {"abc", 3, true},
      {"abcd", 3, false},
      {std::string("a\0b\nc", 5), 100, true},  // binary content comes back intact
      {pattern(200000), 200000, true},         // several read chunks
      {pattern(200000), 199999, false},
  };
  for (const auto& c : cases) {
    std::string path = dir.write("f", c.content);
    auto r = readFile(path, c.cap);
    ASSERT_EQ(r.ok(), c.ok) << "size " << c.content.size() << " cap " << c.cap;
    if (c.ok) {
      EXPECT_EQ(*r, c.content);
    } else {
      EXPECT_EQ(r.error().code, EFBIG);
      EXPECT_NE(r.error().message.find(path), std::string::npos);
    }
  }
}

TEST_F(FilesTest, ReadsRefuseAnythingButRegularFilesWithoutBlocking) {
  // A FIFO with no writer: a blocking open would never return.
  std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string linkToFifo = dir.file("link-to-fifo");
  ASSERT_EQ(::symlink(fifo.c_str(), linkToFifo.c_str()), 0);
  ASSERT_TRUE(makeDirs(dir.file("folder")));

  // The kind is judged after links are followed, so the link to the FIFO fails like the FIFO
  // itself. /dev/null opens without trouble but is a device, so it is refused as well.
  for (const std::string& path : {fifo, linkToFifo, dir.file("folder"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    auto whole = readFile(path, 1024);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error().code, EINVAL);
    EXPECT_NE(whole.error().message.find(path), std::string::npos);
    EXPECT_FALSE(readTail(path, 10));
    EXPECT_FALSE(readRange(path, 0, 10));
  }
}

TEST_F(FilesTest, ReadErrorsCarryErrnoAndPath) {
  std::string missing = dir.file("missing");
  for (auto r : {readFile(missing, 10), readTail(missing, 10), readRange(missing, 0, 10)}) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ENOENT);
    EXPECT_NE(r.error().message.find(missing), std::string::npos);
  }
}

TEST_F(FilesTest, ReadTailAndRange) {
  std::string path = dir.write("digits", "0123456789");
  struct Tail {
    std::size_t max;
    std::string want;
  };
  // A limit of zero succeeds with nothing, and a limit beyond the size returns the whole file.
  for (const auto& c : {Tail{0, ""}, Tail{3, "789"}, Tail{10, "0123456789"}, Tail{100, "0123456789"}}) {
    // The fallback text cannot occur in a file of digits, so a failed read never passes for a
    // short one.
    EXPECT_EQ(readTail(path, c.max).valueOr("ERR"), c.want) << c.max;
  }
  struct Range {
    std::int64_t offset;
    std::size_t max;
    std::string want;
  };
  // A range is cut at the end of the file: five bytes from offset 8 give only "89". Starting at or
  // beyond the end is a success with no data, whereas a negative offset is an error.
  for (const auto& c : {Range{0, 3, "012"}, Range{8, 5, "89"}, Range{10, 5, ""}, Range{1000, 5, ""},
                        Range{4, 0, ""}}) {
    EXPECT_EQ(readRange(path, c.offset, c.max).valueOr("ERR"), c.want) << c.offset << "+" << c.max;
  }
  auto negative = readRange(path, -1, 3);
  ASSERT_FALSE(negative);
  EXPECT_EQ(negative.error().code, EINVAL);

  std::string big = pattern(300000);
  std::string bigPath = dir.write("big", big);
  // The tail starts at 230000 and the range at 100001. Neither is a multiple of 26, so a read that
  // began at the start of the file would not match.
  EXPECT_EQ(readTail(bigPath, 70000).valueOr(""), big.substr(300000 - 70000));
  EXPECT_EQ(readRange(bigPath, 100001, 140000).valueOr(""), big.substr(100001, 140000));
}

// ---- information and times ----

TEST_F(FilesTest, StatDescribesKindsAndLstatDoesNotFollowLinks) {
  std::string file = dir.write("file", "hello");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::string link = dir.file("link");
  // A relative target is resolved from the link's own folder, so the bare name is enough.
  ASSERT_EQ(::symlink("file", link.c_str()), 0);
  std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Plain stat means the function under test in this namespace, hence the struct keyword here and
  // the leading colons on the system call. Its result supplies the inode and device numbers, which
  // cannot be written down in advance.
  struct stat raw {};
  ASSERT_EQ(::stat(file.c_str(), &raw), 0);
  auto info = stat(file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->kind, FileInfo::Kind::Regular);
  EXPECT_EQ(info->size, 5);
  // The mode holds permission bits alone; the file type bits of st_mode would break this equality.
  EXPECT_EQ(info->mode, 0640u);
  EXPECT_EQ(info->inode, raw.st_ino);
  EXPECT_EQ(info->device, raw.st_dev);

  auto viaLink = stat(link);
  ASSERT_TRUE(viaLink);
  EXPECT_EQ(viaLink->kind, FileInfo::Kind::Regular);
  EXPECT_EQ(viaLink->inode, raw.st_ino);
  auto linkItself = lstat(link);
  ASSERT_TRUE(linkItself);
  EXPECT_EQ(linkItself->kind, FileInfo::Kind::Symlink);
  EXPECT_NE(linkItself->inode, raw.st_ino);

  EXPECT_EQ(stat(dir.path())->kind, FileInfo::Kind::Directory);
  EXPECT_EQ(stat(fifo)->kind, FileInfo::Kind::Fifo);
  EXPECT_EQ(stat("/dev/null")->kind, FileInfo::Kind::Other);

  auto missing = stat(dir.file("nope"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_NE(missing.error().message.find(dir.file("nope")), std::string::npos);
}

TEST_F(FilesTest, ExistsFollowsLinks) {
  std::string file = dir.write("file", "");
  ASSERT_EQ(::symlink("file", dir.file("good").c_str()), 0);
  // The link itself is there, but the question is answered for its target, so a dangling link does
  // not exist.
  ASSERT_EQ(::symlink("gone", dir.file("dangling").c_str()), 0);
  EXPECT_TRUE(exists(file));
  EXPECT_TRUE(exists(dir.file("good")));
  EXPECT_FALSE(exists(dir.file("dangling")));
  EXPECT_FALSE(exists(dir.file("missing")));
  EXPECT_TRUE(exists(dir.path()));
}

TEST_F(FilesTest, ModificationTimeKeepsSubSecondPrecision) {
  std::string file = dir.write("file", "x");
  // Includes a time before 1970 and one whose fraction rounds up to the next second.
  for (double t : {1700000000.25, 1234567890.123456, 0.5, -1.5, 1.9999999999}) {
    // A time before 1970 needs its seconds rounded down, because the nanosecond part cannot be
    // negative: -1.5 is stored as second -2 plus half a second.
    ASSERT_TRUE(setModificationTime(file, t)) << t;
    auto info = stat(file);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->mtime, t, 2e-6) << t;
  }
  // None of these fits a whole number of seconds, and converting such a double to an integer is
  // undefined in C++, so they have to be turned away before the conversion.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e30}) {
    auto r = setModificationTime(file, bad);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, EINVAL);
  }
  auto missing = setModificationTime(dir.file("nope"), 1.0);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
}

// ---- atomic writes ----

class AtomicWriteTest : public FilesTest {
 protected:
  // With this mask a new file gets 0666 less 022, which is 0644, whatever the shell had set. The
  // mask belongs to the whole process, so it is put back after each test.
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override { ::umask(oldMask_); }
  // Nothing but the expected names: no temporary file left behind.
  void expectOnly(const std::vector<std::string>& names) {
    // The listing is sorted and includes hidden names, so callers pass every expected name in byte
    // order.
    auto listed = listDir(dir.path());
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, names);
  }

 private:
  mode_t oldMask_ = 0;
};

TEST_F(AtomicWriteTest, NewFileGetsUmaskPermissions) {
  std::string path = dir.file("new.json");
  ASSERT_TRUE(writeAtomic(path, "{}"));
  EXPECT_EQ(dir.read("new.json"), "{}");
  // A temporary created with private permissions and renamed as it is would show up here as 0600.
  EXPECT_EQ(stat(path)->mode, 0644u);
  expectOnly({"new.json"});
}

TEST_F(AtomicWriteTest, ReplacesByRenameAndKeepsTheMode) {
  std::string path = dir.write("settings.json", "old content that is longer");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  auto before = stat(path);
  ASSERT_TRUE(writeAtomic(path, "new"));
  EXPECT_EQ(dir.read("settings.json"), "new");
  auto after = stat(path);
  // The mode comes from the file being replaced; the umask alone would have given 0644.
  EXPECT_EQ(after->mode, 0600u);
  // A new inode shows the content was swapped in whole, not rewritten in place.
  EXPECT_NE(after->inode, before->inode);
  expectOnly({"settings.json"});

  // One mebibyte checks that a large body arrives complete, and the two-mebibyte cap below keeps
  // the read from being the limit. Empty content is a valid replacement too and must leave an
  // empty file, not the old one.
  std::string large = pattern(1 << 20);
  ASSERT_TRUE(writeAtomic(path, large));
  EXPECT_EQ(readFile(path, 2 << 20).valueOr(""), large);
  ASSERT_TRUE(writeAtomic(path, ""));
  EXPECT_EQ(stat(path)->size, 0);
}

TEST_F(AtomicWriteTest, WritesThroughSymbolicLinks) {
  ASSERT_TRUE(makeDirs(dir.file("real")));
  std::string target = dir.write("real/config.json", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // link -> chain -> real/config.json, the last hop relative to the link's own folder.
  ASSERT_EQ(::symlink("real/config.json", dir.file("chain").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("chain").c_str(), dir.file("link").c_str()), 0);

  // The replacement has to happen at the end of the chain. Renaming over the first link would turn
  // it into a regular file and leave real/config.json with its old content, which the checks below
  // would catch.
  ASSERT_TRUE(writeAtomic(dir.file("link"), "new"));
  EXPECT_EQ(dir.read("real/config.json"), "new");
  EXPECT_EQ(lstat(dir.file("link"))->kind, FileInfo::Kind::Symlink);
  EXPECT_EQ(lstat(dir.file("chain"))->kind, FileInfo::Kind::Symlink);
  EXPECT_EQ(stat(target)->mode, 0640u);
  // The target's folder is listed because a temporary file left beside the target would appear
  // there and not next to the link.
  EXPECT_EQ(listDir(dir.file("real")).valueOr({}), std::vector<std::string>{"config.json"});

  // A dangling link gets its target created.
  ASSERT_EQ(::symlink("real/created.json", dir.file("dangling").c_str()), 0);
  ASSERT_TRUE(writeAtomic(dir.file("dangling"), "made"));
  EXPECT_EQ(dir.read("real/created.json"), "made");
  EXPECT_EQ(lstat(dir.file("dangling"))->kind, FileInfo::Kind::Symlink);

  // A link loop is an error, not a hang.
  ASSERT_EQ(::symlink("loop-b", dir.file("loop-a").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a", dir.file("loop-b").c_str()), 0);
  auto loop = writeAtomic(dir.file("loop-a"), "x");
  ASSERT_FALSE(loop);
  EXPECT_EQ(loop.error().code, ELOOP);
}

// Our private files: a link planted where one of them goes is replaced, and
// what it pointed to is never written.
TEST_F(AtomicWriteTest, InAPrivateFolderAPlantedLinkIsReplacedNotFollowed) {
  ASSERT_TRUE(makeDirs(dir.file("data"), 0700));
  ASSERT_TRUE(makeDirs(dir.file("outside")));
  std::string outside = dir.write("outside/settings.json", "the user's own");
  ASSERT_EQ(::chmod(outside.c_str(), 0640), 0);
  const std::string path = dir.file("data/projects.json");
  ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);

  // With this option the last name is not resolved. A rename replaces a link that holds the name,
  // so the result is a regular file, and both the content and the mode of the file outside stay as
  // they were.
  ASSERT_TRUE(writeAtomic(path, "[]", WriteOptions::inPrivateFolder(dir.file("data"))));
  EXPECT_EQ(lstat(path)->kind, FileInfo::Kind::Regular);
  EXPECT_EQ(dir.read("data/projects.json"), "[]");
  EXPECT_EQ(dir.read("outside/settings.json"), "the user's own");
  EXPECT_EQ(stat(outside)->mode, 0640u);

  // A dangling link creates nothing where it points.
  const std::string sound = dir.file("data/sound-done");
  ASSERT_EQ(::symlink(dir.file("outside/created").c_str(), sound.c_str()), 0);
  WriteOptions privateMode = WriteOptions::inPrivateFolder(dir.file("data"));
  // An explicit mode decides the permissions of the new file; under this fixture's umask an
  // ordinary new file would be 0644.
  privateMode.mode = 0600;
  ASSERT_TRUE(writeAtomic(sound, "Glass", privateMode));
  EXPECT_FALSE(exists(dir.file("outside/created")));
  EXPECT_EQ(stat(sound)->mode, 0600u);
}

TEST_F(AtomicWriteTest, NothingIsWrittenIntoAFolderThatIsNotOurs) {
  ASSERT_TRUE(makeDirs(dir.file("elsewhere/icons"), 0700));
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("data").c_str()), 0);
  ASSERT_TRUE(makeDirs(dir.file("real"), 0700));
  ASSERT_EQ(::symlink(dir.file("elsewhere/icons").c_str(), dir.file("real/icons").c_str()), 0);
  struct Case {
    const char* what;
    std::string path;
    std::string root;
  };
  // Each folder from the root down to the file's parent has to be a real folder, and the path has
  // to lie below the root. In the first two rows a write would otherwise land in elsewhere or
  // elsewhere/icons.
  const Case cases[] = {
      {"the folder itself is a link", dir.file("data/projects.json"), dir.file("data")},
      {"a folder below it is a link", dir.file("real/icons/a.png"), dir.file("real")},
      {"the path is outside the folder", dir.file("elsewhere/x"), dir.file("real")},
  };
  for (const Case& c : cases) {
    auto written = writeAtomic(c.path, "x", WriteOptions::inPrivateFolder(c.root));
    ASSERT_FALSE(written) << c.what;
    EXPECT_EQ(written.error().code, EPERM) << c.what;
  }
  EXPECT_EQ(listDir(dir.file("elsewhere")).valueOr({}), std::vector<std::string>{"icons"});
  // The "?" stands in for a failed listing, which would otherwise look like an empty folder.
  EXPECT_TRUE(listDir(dir.file("elsewhere/icons")).valueOr({"?"}).empty());
}

TEST_F(AtomicWriteTest, WriteNewCreatesOnlyAndNeverWritesThroughALink) {
  std::string path = dir.file("copy");
  // The explicit length of ten keeps the zero byte and the four letters after it.
  const std::string bytes("bytes\0kept", 10);
  ASSERT_TRUE(writeNew(path, bytes, 0640));
  EXPECT_EQ(readFile(path, 64).valueOr(""), bytes);
  EXPECT_EQ(stat(path)->mode, 0640u);  // as asked, whatever the umask

  // An existing file or a link at the name: refused, nothing changed.
  auto again = writeNew(path, "other");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, EEXIST);
  // Ten bytes are still there, so the refused call did not truncate the file before failing.
  EXPECT_EQ(readFile(path, 64).valueOr("").size(), 10u);
  std::string link = dir.file("link");
  ASSERT_EQ(::symlink(dir.file("target").c_str(), link.c_str()), 0);
  // The link dangles, yet its name counts as taken: the call must neither follow it nor create its
  // target.
  EXPECT_EQ(writeNew(link, "x").error().code, EEXIST);
  EXPECT_FALSE(exists(dir.file("target")));
  expectOnly({"copy", "link"});
}

TEST_F(FilesTest, MakePrivateDirMakesTightensOrRefuses) {
  ASSERT_TRUE(makeDirs(dir.file("open")));
  // The mode is set separately because the umask would take bits away from a folder as it is
  // created.
  ASSERT_EQ(::chmod(dir.file("open").c_str(), 0777), 0);
  ASSERT_TRUE(makeDirs(dir.file("target")));
  ASSERT_EQ(::chmod(dir.file("target").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("linked").c_str()), 0);
  dir.write("plain", "a file");
  struct Case {
    const char* what;
    std::string path;
    int code;  // 0: made private
  };
  // Missing parents are created, and an existing folder that is too open is narrowed to 0700. A
  // link fails with EPERM even though it leads to a folder of ours, and a plain file fails with
  // ENOTDIR.
  const Case cases[] = {
      {"missing, with a missing parent", dir.file("home/.claude/glimmerpod"), 0},
      {"too open", dir.file("open"), 0},
      {"a link to a folder", dir.file("linked"), EPERM},
      {"a file", dir.file("plain"), ENOTDIR},
  };
  for (const Case& c : cases) {
    auto made = makePrivateDir(c.path);
    if (c.code == 0) {
      // The message after << is evaluated only when the check fails, so error() is not called on a
      // success.
      EXPECT_TRUE(made) << c.what << ": " << made.error().message;
      EXPECT_EQ(lstat(c.path)->kind, FileInfo::Kind::Directory) << c.what;
      EXPECT_EQ(lstat(c.path)->mode, 0700u) << c.what;
    } else {
      ASSERT_FALSE(made) << c.what;
      EXPECT_EQ(made.error().code, c.code) << c.what;
    }
  }
  EXPECT_EQ(stat(dir.file("target"))->mode, 0755u) << "a link's target is left as it is";
  // Another user's folder is refused, and left as it is.
  std::string foreign = "/";
  // For an ordinary user "/" already belongs to someone else. Root owns it, so a root run makes a
  // folder and gives it to user 65534 instead.
  if (::geteuid() == 0) {
    foreign = dir.file("nobody's");
    ASSERT_TRUE(makeDirs(foreign));
    ASSERT_EQ(::chmod(foreign.c_str(), 0777), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  }
  auto refused = makePrivateDir(foreign);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, EPERM);
  if (::geteuid() == 0) {
    // The open mode is unchanged, which shows that ownership is checked before permissions are
    // tightened. Only the root run can compare it, because only there did the test choose the
    // mode.
    EXPECT_EQ(stat(foreign)->mode, 0777u);
  }
  // Below a root, the root and the folders between must be ours too.
  auto below = makePrivateDir(dir.file("linked/icons"), dir.file("linked"));
  ASSERT_FALSE(below);
  EXPECT_FALSE(exists(dir.file("target/icons")));
  // The folder named open was narrowed to 0700 by the table above, so it now qualifies as a root.
  EXPECT_TRUE(makePrivateDir(dir.file("open/icons"), dir.file("open")));
}

TEST_F(FilesTest, MakePrivateDirChecksEveryFolderBelowItsRoot) {
  ASSERT_TRUE(makeDirs(dir.file("home/.claude")));
  ASSERT_TRUE(makeDirs(dir.file("target")));
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("home/.claude/glimmerpod").c_str()), 0);
  ASSERT_TRUE(makeDirs(dir.file("home/data")));
  dir.write("home/data/plain", "a file");
  struct Case {
    const char* what;
    std::string path;
    std::string root;
    int code;  // 0: made private
  };
  // The rows run in order on one tree and their effects stay. The third creates run inside target
  // through the link, since without a root the parents are not examined. A root has to exist
  // already: a missing one gives ENOENT and is not created. A path outside its root gives EINVAL
  // here, whereas writeAtomic reports EPERM for the same mistake.
  const Case cases[] = {
      {"a link one level down", dir.file("home/.claude/glimmerpod/run"), dir.file("home"), EPERM},
      {"a link two levels down", dir.file("home/.claude/glimmerpod/run/deeper"), dir.file("home/.claude"), EPERM},
      {"the parent a link, no root given", dir.file("home/.claude/glimmerpod/run"), "", 0},
      {"a file on the way", dir.file("home/data/plain/run"), dir.file("home"), ENOTDIR},
      {"outside the root", dir.file("elsewhere/run"), dir.file("home"), EINVAL},
      {"a missing root", dir.file("nowhere/run"), dir.file("nowhere"), ENOENT},
      {"missing folders below the root", dir.file("home/data/a/b"), dir.file("home"), 0},
      {"the root itself", dir.file("home/data"), dir.file("home/data"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = makePrivateDir(c.path, c.root);
    if (c.code == 0) {
      EXPECT_TRUE(made) << made.error().message;
      EXPECT_EQ(lstat(c.path)->mode, 0700u);
    } else {
      ASSERT_FALSE(made);
      EXPECT_EQ(made.error().code, c.code) << made.error().message;
    }
  }
  // Without a root, the folder a path is in is trusted as the caller named
  // it; with one, nothing is made below a link.
  EXPECT_EQ(*listDir(dir.file("target")), std::vector<std::string>{"run"});
  EXPECT_EQ(lstat(dir.file("home/data/a"))->mode, 0700u) << "folders made on the way are private too";
}

TEST_F(AtomicWriteTest, FailuresLeaveNoTemporaryAndNameThePath) {
  struct Case {
    std::string path;
    int code;
  };
  ASSERT_TRUE(makeDirs(dir.file("folder")));
  dir.write("plain", "keep");
  // A write does not create missing parents, does not replace a folder, and cannot pass through a
  // plain file.
  const Case cases[] = {
      {dir.file("no/such/folder/file"), ENOENT},
      {dir.file("folder"), EISDIR},
      {dir.file("plain/child"), ENOTDIR},
  };
  for (const auto& c : cases) {
    auto r = writeAtomic(c.path, "data");
    ASSERT_FALSE(r) << c.path;
    EXPECT_EQ(r.error().code, c.code) << c.path;
    // Only the part below the temporary folder is compared, such as "/folder", so the message may
    // spell the leading part differently.
    EXPECT_NE(r.error().message.find(c.path.substr(dir.path().size())), std::string::npos)
        << r.error().message;
  }
  expectOnly({"folder", "plain"});
  EXPECT_EQ(listDir(dir.file("folder")).valueOr({"?"}), std::vector<std::string>{});
  EXPECT_EQ(dir.read("plain"), "keep");
}

TEST_F(AtomicWriteTest, PermissionErrorsKeepTheOriginal) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  std::string path = dir.write("locked.json", "original");
  std::string secret = dir.write("secret", "s");
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  // Without write permission on the folder no entry can be created or renamed in it. An atomic
  // write therefore fails even though locked.json itself is writable.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  // Both calls run and the folder's mode is restored before anything is asserted. A failing ASSERT
  // leaves the test at once, and the folder would then stay read-only.
  auto write = writeAtomic(path, "new");
  auto read = readFile(secret, 100);
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error().code, EACCES);
  EXPECT_EQ(dir.read("locked.json"), "original");
  expectOnly({"locked.json", "secret"});
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().code, EACCES);
}

// ---- folders ----

TEST_F(FilesTest, MakeDirsCreatesParentsAndAcceptsExisting) {
  // The repeated path shows that an existing folder is a success; the third has a doubled and a
  // trailing slash, which count as single separators.
  for (const char* rel : {"a/b/c", "a/b/c", "a//b/d/", "e"}) {
    ASSERT_TRUE(makeDirs(dir.file(rel))) << rel;
  }
  EXPECT_EQ(stat(dir.file("a/b/c"))->kind, FileInfo::Kind::Directory);
  EXPECT_EQ(stat(dir.file("a/b/d"))->kind, FileInfo::Kind::Directory);
  // Through a link to a folder is fine.
  ASSERT_EQ(::symlink("a", dir.file("to-a").c_str()), 0);
  EXPECT_TRUE(makeDirs(dir.file("to-a/b/x")));
  EXPECT_TRUE(exists(dir.file("a/b/x")));
  // A private mode applies to the folders it creates, not to existing ones.
  mode_t before = ::umask(022);
  EXPECT_TRUE(makeDirs(dir.file("a/private/inner"), 0700));
  ::umask(before);
  EXPECT_EQ(stat(dir.file("a/private"))->mode, 0700u);
  EXPECT_EQ(stat(dir.file("a/private/inner"))->mode, 0700u);
  // This folder was created before the mask was changed, so its mode follows the earlier mask: 022
  // gives 0755. The later call with 0700 passed through it and must not have narrowed it.
  EXPECT_EQ(stat(dir.file("a"))->mode & 0777, 0777u & ~static_cast<unsigned>(before));

  dir.write("file", "");
  // A plain file stands where a parent folder is needed. An empty path names nothing and is
  // refused too.
  auto blocked = makeDirs(dir.file("file/sub"));
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().code, ENOTDIR);
  EXPECT_FALSE(makeDirs(""));
}

TEST_F(FilesTest, ListDirIsSortedWithoutDots) {
  for (const char* name : {"zeta", ".hidden", "Alpha", "beta"}) dir.write(name, "");
  ASSERT_TRUE(makeDirs(dir.file("middle")));
  auto names = listDir(dir.path());
  ASSERT_TRUE(names);
  // The order is by byte value, so the dot comes before capitals and capitals before small
  // letters, whatever the locale.
  EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "Alpha", "beta", "middle", "zeta"}));

  auto missing = listDir(dir.file("missing"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  auto notFolder = listDir(dir.file("zeta"));
  ASSERT_FALSE(notFolder);
  EXPECT_EQ(notFolder.error().code, ENOTDIR);
}

TEST_F(FilesTest, RemoveTakesFilesLinksAndEmptyFoldersOnly) {
  ASSERT_TRUE(makeDirs(dir.file("full/inner")));
  ASSERT_TRUE(makeDirs(dir.file("empty")));
  dir.write("file", "");
  ASSERT_EQ(::symlink("full", dir.file("link").c_str()), 0);

  EXPECT_TRUE(remove(dir.file("file")));
  EXPECT_TRUE(remove(dir.file("empty")));
  EXPECT_TRUE(remove(dir.file("link")));
  EXPECT_TRUE(exists(dir.file("full/inner")));  // only the link went
  // A folder with content is refused whole; emptying it first is the work of removeTree.
  auto full = remove(dir.file("full"));
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().code, ENOTEMPTY);
  // Removing something already gone is an error here, while removeTree treats a missing path as
  // done.
  auto missing = remove(dir.file("file"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
}

TEST_F(FilesTest, RemoveTreeNeverFollowsLinksOutOfTheTree) {
  ASSERT_TRUE(makeDirs(dir.file("outside")));
  dir.write("outside/precious", "keep");
  ASSERT_TRUE(makeDirs(dir.file("tree/a/b")));
  dir.write("tree/a/b/f", "x");
  dir.write("tree/.hidden", "x");
  ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tree/a/escape").c_str()), 0);
  // A user other than root cannot delete f from this folder until write permission is restored, so
  // the removal has to adjust modes on its way down.
  ASSERT_EQ(::chmod(dir.file("tree/a/b").c_str(), 0555), 0);

  ASSERT_TRUE(removeTree(dir.file("tree")));
  EXPECT_FALSE(exists(dir.file("tree")));
  EXPECT_EQ(dir.read("outside/precious"), "keep");

  // A link named as the tree itself: the link goes, its target stays.
  ASSERT_EQ(::symlink("outside", dir.file("link").c_str()), 0);
  ASSERT_EQ(::symlink("outside", dir.file("link2").c_str()), 0);
  ASSERT_TRUE(removeTree(dir.file("link")));
  // Path lookup follows a link when a slash comes after it, so the slash has to be taken off
  // before the link can be seen as one.
  ASSERT_TRUE(removeTree(dir.file("link2/")));  // a trailing slash does not lead through it
  EXPECT_FALSE(lstat(dir.file("link")));
  EXPECT_FALSE(lstat(dir.file("link2")));
  EXPECT_EQ(dir.read("outside/precious"), "keep");
  // The root directory is refused outright, before any entry is deleted.
  EXPECT_EQ(removeTree("/").error().code, EINVAL);

  EXPECT_TRUE(removeTree(dir.file("never-existed")));
  EXPECT_TRUE(removeTree(dir.file("outside/precious")));  // a single file
  EXPECT_FALSE(exists(dir.file("outside/precious")));
}

TEST_F(FilesTest, CopyTreeKeepsModesTimesAndLinks) {
  ASSERT_TRUE(makeDirs(dir.file("src/bin")));
  ASSERT_TRUE(makeDirs(dir.file("src/locked")));
  std::string tool = dir.write("src/bin/tool", "#!/bin/sh\necho hi\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  std::string secret = dir.write("src/secret", pattern(100000));
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  // Set after the content is written, because a write would move the modification time to now.
  ASSERT_TRUE(setModificationTime(secret, 1600000000.5));
  // The file goes in before its folder becomes read-only. A copy faces the same order: giving
  // dst/locked its 0555 first would keep an ordinary user from adding the file.
  dir.write("src/locked/inside", "ro");
  ASSERT_EQ(::chmod(dir.file("src/locked").c_str(), 0555), 0);
  ASSERT_EQ(::symlink("bin/tool", dir.file("src/relative-link").c_str()), 0);
  ASSERT_EQ(::symlink("/nonexistent/target", dir.file("src/dangling").c_str()), 0);

  ASSERT_TRUE(copyTree(dir.file("src"), dir.file("dst")));

  EXPECT_EQ(dir.read("dst/bin/tool"), "#!/bin/sh\necho hi\n");
  EXPECT_EQ(stat(dir.file("dst/bin/tool"))->mode, 0755u);
  EXPECT_EQ(dir.read("dst/secret"), pattern(100000));
  EXPECT_EQ(stat(dir.file("dst/secret"))->mode, 0600u);
  EXPECT_NEAR(stat(dir.file("dst/secret"))->mtime, 1600000000.5, 1e-6);
  EXPECT_EQ(stat(dir.file("dst/locked"))->mode, 0555u);
  EXPECT_EQ(dir.read("dst/locked/inside"), "ro");
  for (const auto& [name, target] : {std::pair{"relative-link", "bin/tool"}, {"dangling", "/nonexistent/target"}}) {
    std::string link = dir.file(std::string("dst/") + name);
    EXPECT_EQ(lstat(link)->kind, FileInfo::Kind::Symlink) << name;
    // readlink adds no terminating zero, so the buffer starts zeroed and its last byte is kept out
    // of reach.
    char buf[256] = {};
    ASSERT_GT(::readlink(link.c_str(), buf, sizeof buf - 1), 0);
    // The link text is copied as it stands. The relative link therefore leads to the tool inside
    // dst, and the dangling one is carried over without needing its target.
    EXPECT_STREQ(buf, target);
  }
  // The two fallbacks differ, so two failed listings cannot pass as equal.
  EXPECT_EQ(listDir(dir.file("dst")).valueOr({}), listDir(dir.file("src")).valueOr({"?"}));

  // A single file copies too.
  ASSERT_TRUE(copyTree(tool, dir.file("tool-copy")));
  EXPECT_EQ(stat(dir.file("tool-copy"))->mode, 0755u);
}

TEST_F(FilesTest, CopyTreeRefusesAndCleansUp) {
  ASSERT_TRUE(makeDirs(dir.file("src/sub")));
  dir.write("src/a", "a");
  ASSERT_TRUE(makeDirs(dir.file("taken")));

  // The destination must not exist at all; even an empty folder there is refused instead of being
  // merged into.
  auto exists_ = copyTree(dir.file("src"), dir.file("taken"));
  ASSERT_FALSE(exists_);
  EXPECT_EQ(exists_.error().code, EEXIST);

  // A destination inside the source would become part of what is being copied, so it is refused
  // before the folder is created.
  auto intoItself = copyTree(dir.file("src"), dir.file("src/sub/copy"));
  ASSERT_FALSE(intoItself);
  EXPECT_EQ(intoItself.error().code, EINVAL);
  EXPECT_FALSE(exists(dir.file("src/sub/copy")));

  auto missing = copyTree(dir.file("nope"), dir.file("out"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);

  // A FIFO deep inside fails the copy, and the partial copy is gone.
  ASSERT_EQ(::mkfifo(dir.file("src/sub/zz-fifo").c_str(), 0600), 0);
  auto special = copyTree(dir.file("src"), dir.file("partial"));
  ASSERT_FALSE(special);
  EXPECT_EQ(special.error().code, EINVAL);
  EXPECT_NE(special.error().message.find("zz-fifo"), std::string::npos);
  // lstat also notices a leftover link, which exists() would miss if its target were gone.
  EXPECT_FALSE(lstat(dir.file("partial")));
}

// ---- paths ----

TEST(FilesPathTest, JoinPathPutsExactlyOneSlashBetween) {
  struct Case {
    const char* a;
    const char* b;
    const char* want;
  };
  // All slashes at the seam become one, so "/home/u//" and "/x" give "/home/u/x", and "/" with
  // "etc" does not become "//etc". When one part is empty the other comes back alone, with no
  // slash added.
  const Case cases[] = {
      {"/home/u", ".config", "/home/u/.config"},
      {"/home/u/", ".config", "/home/u/.config"},
      {"/home/u//", "/x", "/home/u/x"},  // an absolute second part is still appended
      {"/", "etc", "/etc"},
      {"", "rel", "rel"},
      {"base", "", "base"},
      {"a", "b/c", "a/b/c"},
      {"a", "../b", "a/../b"},  // no normalisation
  };
  for (const auto& c : cases) EXPECT_EQ(joinPath(c.a, c.b), c.want) << c.a << " + " << c.b;
}

TEST(FilesPathTest, HomeDirPrefersHomeVariable) {
  const char* saved = std::getenv("HOME");
  // The text is copied at once because setenv may invalidate the pointer that getenv returned. An
  // empty optional records that HOME was unset, which is not the same as being set to nothing.
  std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("HOME", "/some/where", 1);
  EXPECT_EQ(homeDir(), "/some/where");
  ::setenv("HOME", "", 1);  // empty means unset: the password database answers
  std::string fallback = homeDir();
  EXPECT_FALSE(fallback.empty());
  EXPECT_EQ(fallback.front(), '/');
  // The environment is shared by the whole process, so later tests would otherwise see the changed
  // HOME.
  if (old) {
    ::setenv("HOME", old->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

}  // namespace
}  // namespace gp::files

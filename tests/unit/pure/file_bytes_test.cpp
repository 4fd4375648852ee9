// Reading and replacing the game's two files whatever stands under their names: links,
// FIFOs, folders, write-protected files, read-only folders, leftovers of earlier runs.
#include "records/file_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "records_test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534; // Debian's nobody and nogroup
constexpr gid_t NOGROUP = 65534;

// The two contents differ in length, 8 and 12 bytes, so a save that keeps the old length shows up.
// The new one holds a zero byte and bytes above 0x7F, which code that treats the data as text
// would lose or change.
const Bytes OLD_BYTES = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
const Bytes NEW_BYTES = {'n', 'e', 'w', 0, 1, 2, 3, 0xFF, 0x80, 'x', 'y', 'z'};

bool replace(const std::string& path, const Bytes& bytes) {
    return replace_file(path.c_str(), bytes.data(), bytes.size());
}

// Permission bits of the entry itself: lstat doesn't follow a link, and the mask drops the file
// type, so 0100640 becomes 0640. An entry that can't be examined gives 0.
mode_t mode_of(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
// Root may write anything, so where a test needs a user whom permissions stop, the child
// becomes nobody when the test runs as root.
int in_child(const std::function<int()>& body, bool as_an_ordinary_user = false) {
    // The child works on a copy of the process, so a failed expectation inside `body` would never
    // reach the parent's test result. That is why bodies report through small exit numbers, and
    // why changes of user, limits or working directory end with the child.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // Exit status 100 keeps this failure apart from the numbers the bodies return.
        if (as_an_ordinary_user && geteuid() == 0 && (setgid(NOGROUP) != 0 || setuid(NOBODY) != 0))
            _exit(100);
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which would otherwise run or be written twice.
        _exit(body());
    }
    int status = 0;
    // A child ended by a signal has no exit status, so it counts as -1 like a failed fork.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gives each test the path of a save file in the test's folder, and ways to find whatever a save
// leaves beside it. Tests put a plain file, a link, a folder or a FIFO at that path before they
// save to it.
class FileBytes : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        file = path("melhores.lvk");
    }
    // The folder's entries that are not `kept`: temporaries left behind, for one.
    std::set<std::string> others(const std::set<std::string>& kept) const {
        // Only additions show up: a kept name that has disappeared goes unnoticed here.
        std::set<std::string> names = entries();
        for (const std::string& name : kept)
            names.erase(name);
        return names;
    }
    // Lets nobody into the test's folder, when the test runs as root.
    void open_folder_to_nobody() const {
        // A failed ASSERT leaves only this function, so the calling test is marked as failed but
        // still runs on.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.c_str(), NOBODY, NOGROUP), 0);
        }
    }

    std::string file;
};

// The FIFO has no writer, so an ordinary blocking open would hang the test. /dev/zero would
// deliver bytes without end, so its count of 0 shows that the kind of file decides, not whether
// there is data.
TEST_F(FileBytes, ReadsOnlyRegularFilesAndNeverWaits) {
    write_bytes(path("plain"), OLD_BYTES);
    fs::create_symlink("plain", path("link"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    fs::create_symlink("/dev/zero", path("device"));
    fs::create_symlink("nowhere", path("dangling"));

    const struct {
        const char* name;
        size_t count;
    } cases[] = {{"plain", OLD_BYTES.size()},
                 {"link", OLD_BYTES.size()},
                 {"fifo", 0},
                 {"folder", 0},
                 {"device", 0},
                 {"dangling", 0},
                 {"missing", 0}};
    for (const auto& c : cases) {
        // The buffer is larger than the 8-byte file, so the count returned is the file's own
        // length. The 3-byte buffer further down covers the other case, where the buffer sets the
        // limit.
        unsigned char bytes[64] = {};
        EXPECT_EQ(read_file_start(path(c.name).c_str(), bytes, sizeof bytes), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_EQ(Bytes(bytes, bytes + c.count), OLD_BYTES) << c.name;
        }
    }
    unsigned char three[3];
    EXPECT_EQ(read_file_start(path("plain").c_str(), three, sizeof three), 3u);
    EXPECT_EQ(Bytes(three, three + 3), Bytes(OLD_BYTES.begin(), OLD_BYTES.begin() + 3));
}

TEST_F(FileBytes, ReplacesAFileAndLeavesNothingElse) {
    // The first save finds no file and creates it; the second replaces it with longer contents.
    EXPECT_TRUE(replace(file, OLD_BYTES));
    EXPECT_EQ(read_bytes(file), OLD_BYTES);
    EXPECT_TRUE(replace(file, NEW_BYTES));
    EXPECT_EQ(read_bytes(file), NEW_BYTES);
    EXPECT_EQ(entries(), (std::set<std::string>{"melhores.lvk"}));

    // A plain name is relative to the working directory, as the game uses it.
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    // EXPECT and not ASSERT, because a failed ASSERT would return before the working directory,
    // which the whole process shares, is put back.
    EXPECT_TRUE(replace("melhores.lvk", OLD_BYTES));
    fs::current_path(saved);
    EXPECT_EQ(read_bytes(file), OLD_BYTES);
    EXPECT_EQ(entries(), (std::set<std::string>{"melhores.lvk"}));
}

TEST_F(FileBytes, KeepsTheOldPermissionsAndGivesANewFileWhatFopenWould) {
    // fopen asks for 0666 and the umask takes bits away: 0666 without 027 leaves 0640.
    const mode_t saved_mask = umask(027);
    EXPECT_TRUE(replace(file, OLD_BYTES));
    EXPECT_EQ(mode_of(file), 0640u);
    umask(saved_mask);

    // A usual umask of 022 would strip the group's or others' write bit from 0664 and 0606, so
    // they last only if the save carries the old mode over. With 0200 an ordinary user can write
    // the file but not read it, so a save mustn't need to read it.
    for (const mode_t mode : {0600u, 0664u, 0606u, 0200u}) {
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        EXPECT_TRUE(replace(file, NEW_BYTES)) << std::oct << mode;
        EXPECT_EQ(mode_of(file), mode) << std::oct << mode;
    }
}

// A temporary made by root belongs to root, so renaming it over the file would take the file from
// its owner unless the save passes owner and group on.
TEST_F(FileBytes, SavedAsRootTheFileStaysItsOwners) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to someone else";
    write_bytes(file, OLD_BYTES);
    ASSERT_EQ(chown(file.c_str(), NOBODY, NOGROUP), 0);
    EXPECT_TRUE(replace(file, NEW_BYTES));
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, NOBODY);
    EXPECT_EQ(status.st_gid, NOGROUP);
    EXPECT_EQ(read_bytes(file), NEW_BYTES);
}

TEST_F(FileBytes, WritesTheTargetOfALinkAndKeepsTheLink) {
    fs::create_directories(path("real/deeper"));
    write_bytes(path("real/deeper/records"), OLD_BYTES);
    const struct {
        const char* what;
        std::string link_target;
        std::string written;
    } cases[] = {
        {"relative", "real/deeper/records", path("real/deeper/records")},
        {"absolute", path("real/deeper/records"), path("real/deeper/records")},
        {"through a second link", "second", path("real/deeper/records")},
        {"dangling: the target is created", "real/new-file", path("real/new-file")},
    };
    // Made before the loop because the third case goes through it: melhores.lvk leads to second,
    // which leads to the records.
    fs::create_symlink("real/deeper/records", path("second"));
    for (const auto& c : cases) {
        // Removes only the link of the case before, not the file it leads to.
        fs::remove(file);
        fs::create_symlink(c.link_target, file);
        EXPECT_TRUE(replace(file, NEW_BYTES)) << c.what;
        // A rename onto the link's own name would have put a regular file in its place.
        EXPECT_TRUE(fs::is_symlink(file)) << c.what;
        EXPECT_EQ(read_bytes(c.written), NEW_BYTES) << c.what;
        // Puts the old contents back, so that the next case can't pass on what this one wrote.
        write_bytes(path("real/deeper/records"), OLD_BYTES);
    }
    // Both folders are searched for leftovers, the link's own and the target's, since a temporary
    // might be made in either.
    EXPECT_EQ(others({"melhores.lvk", "real", "second"}), std::set<std::string>{});
    std::set<std::string> beside_target;
    for (const auto& entry : fs::directory_iterator(path("real/deeper")))
        beside_target.insert(entry.path().filename().string());
    EXPECT_EQ(beside_target, std::set<std::string>{"records"});
}

// No child is used here, so a run as root expects the same EACCES for a file whose mode has no
// write bit.
TEST_F(FileBytes, LeavesAloneWhatIsNotAWritableFile) {
    const struct {
        const char* what;
        std::function<void()> make;
        int reason; // errno after the refusal
    } cases[] = {
        {"write-protected",
         [&] {
             // The contents go in before the write permission is taken away; the other way round,
             // an ordinary user couldn't create this state.
             write_bytes(file, OLD_BYTES);
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
         },
         EACCES},
        {"write-protected link target",
         [&] {
             write_bytes(path("target"), OLD_BYTES);
             fs::permissions(path("target"), fs::perms::owner_read);
             fs::create_symlink("target", file);
         },
         EACCES},
        {"a folder", [&] { fs::create_directory(file); }, EISDIR},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, EINVAL},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(mkfifo(path("target").c_str(), 0644), 0);
             fs::create_symlink("target", file);
         },
         EINVAL},
        {"a loop of links", [&] { fs::create_symlink("melhores.lvk", file); }, ELOOP},
    };
    for (const auto& c : cases) {
        // remove_all copes with whatever the last case left, folder or FIFO included. It doesn't
        // follow links, so the target needs a call of its own.
        fs::remove_all(file);
        fs::remove_all(path("target"));
        c.make();
        const std::set<std::string> before = entries();
        // symlink_status looks at the entry itself, so a link that was turned into a regular file
        // is noticed below.
        const auto status = fs::symlink_status(file).type();
        // Cleared so that a reason left by an earlier call can't pass for this refusal's.
        errno = 0;
        EXPECT_FALSE(replace(file, NEW_BYTES)) << c.what;
        EXPECT_EQ(errno, c.reason) << c.what << ": " << std::strerror(errno);
        EXPECT_EQ(entries(), before) << c.what;
        EXPECT_EQ(fs::symlink_status(file).type(), status) << c.what;
        // The bytes to compare lie behind a link if there is one. In the loop case no target
        // exists, so the check of the contents is skipped.
        const std::string holder = fs::is_symlink(file) ? path("target") : file;
        std::error_code no_file;
        if (fs::is_regular_file(holder, no_file)) {
            EXPECT_EQ(read_bytes(holder), OLD_BYTES) << c.what;
        }
    }
}

// Another user's (or root's) leftovers under the old temporary name, or anything else under
// any name, cannot stop a save now: each save makes a temporary of its own.
TEST_F(FileBytes, LeftoversOfOtherRunsDoNotStopTheSave) {
    open_folder_to_nobody();
    write_bytes(file, OLD_BYTES);
    // A folder can't be opened for writing, so a save that relied on this fixed name would fail.
    fs::create_directory(path("melhores.lvk.tmp"));
    write_bytes(path(".melhores.lvk.tmp"), OLD_BYTES);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), NOBODY, NOGROUP), 0); // root's leftovers stay root's
    }

    const int status = in_child(
        [&] { return replace(file, NEW_BYTES) && read_bytes(file) == NEW_BYTES ? 0 : 1; }, true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_bytes(file), NEW_BYTES);
    // The leftovers must still be there: a save works around them and doesn't clear them away.
    EXPECT_EQ(others({"melhores.lvk"}),
              (std::set<std::string>{"melhores.lvk.tmp", ".melhores.lvk.tmp"}));
}

// A read-only folder lets no temporary be made: the file, writable, is written in place.
TEST_F(FileBytes, InAReadOnlyFolderAWritableFileIsWrittenInPlace) {
    open_folder_to_nobody();
    const std::string folder = path("read-only");
    fs::create_directory(folder);
    const std::string inside = folder + "/melhores.lvk";
    // With 100 old bytes and 12 new ones, writing in place without cutting the file would leave 88
    // old bytes at its end.
    const Bytes longer_old(100, 'o');
    write_bytes(inside, longer_old);
    write_bytes(folder + "/protected", OLD_BYTES);
    chmod((folder + "/protected").c_str(), 0444);
    if (geteuid() == 0) {
        // With nobody as the owner, the owner's permission bits decide what the child may do.
        for (const std::string& p : {folder, inside, folder + "/protected"})
            ASSERT_EQ(chown(p.c_str(), NOBODY, NOGROUP), 0);
    }
    // Comes last, because after it an ordinary user could no longer put files into the folder.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    const int status = in_child(
        [&] {
            if (!replace(inside, NEW_BYTES))
                return 1;
            // The order counts: the protected file is refused first, so the errno read below
            // belongs to the attempt to make a new file.
            if (replace(folder + "/protected", NEW_BYTES) || replace(folder + "/new", NEW_BYTES))
                return 2;                   // a protected file stays so; no file can be made
            return errno == EACCES ? 0 : 3; // the folder refused the new one
        },
        true);
    // Write permission returns before the checks, so that an ordinary user can delete the folder's
    // contents again.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_bytes(inside), NEW_BYTES) << "written in place and cut to its new length";
    EXPECT_EQ(read_bytes(folder + "/protected"), OLD_BYTES);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"melhores.lvk", "protected"}));
}

// A save that cannot write its temporary (here: a file-size limit, like a full disk) fails,
// keeps the old file and removes its temporary.
TEST_F(FileBytes, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    write_bytes(file, OLD_BYTES);
    const Bytes large(4096, 'L');
    const int status = in_child([&] {
        // By default SIGXFSZ kills a process that writes past its limit. With the signal ignored,
        // the write fails with EFBIG instead and the save can react.
        signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes is a quarter of what is to be saved. Lowering the hard limit as well can't be
        // undone by an ordinary user, one more reason to do this in a child.
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        if (replace(file, large))
            return 1;
        // The reason has to outlast the removal of the temporary, which happens before the save
        // returns.
        return errno == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "the save should have failed, saying the file is too large";
    EXPECT_EQ(read_bytes(file), OLD_BYTES);
    EXPECT_EQ(entries(), (std::set<std::string>{"melhores.lvk"}));
}

// A save killed before its rename leaves a temporary. The next save removes only ours,
// and only once it is old: a young one may be another copy of the game saving right now.
TEST_F(FileBytes, RemovesOnlyItsOwnStaleTemporaries) {
    write_bytes(file, OLD_BYTES);
    const Bytes small(OLD_BYTES.size(), 's');
    // utimensat takes the access time first and the modification time second. These lie a minute
    // past the age at which a temporary counts as stale.
    const timespec long_ago[2] = {{time(nullptr) - STALE_TEMPORARY_SECONDS - 60, 0},
                                  {time(nullptr) - STALE_TEMPORARY_SECONDS - 60, 0}};
    const timespec just_now[2] = {{time(nullptr) - 5, 0}, {time(nullptr) - 5, 0}};
    // Each row that must stay breaks one condition for removal: age, size (13 bytes, one more than
    // the 12 being saved), being a regular file, a suffix of exactly six letters or digits, the
    // leading dot, the name of the file being saved, or the owner. An empty temporary is removed
    // too, as a save may be killed before it writes anything.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const timespec* time;
        bool removed;
    } cases[] = {
        {".melhores.lvk.a1B2c3", [&](auto& p) { write_bytes(p, small); }, long_ago, true},
        {".melhores.lvk.Zz9999", [&](auto& p) { write_bytes(p, {}); }, long_ago, true},
        {".melhores.lvk.d4E5f6", [&](auto& p) { write_bytes(p, small); }, just_now, false},
        {".melhores.lvk.larger", [&](auto& p) { write_bytes(p, Bytes(13, 'l')); }, long_ago, false},
        {".melhores.lvk.folder", [&](auto& p) { fs::create_directory(p); }, long_ago, false},
        {".melhores.lvk.linked", [&](auto& p) { fs::create_symlink("melhores.lvk", p); }, long_ago,
         false},
        {".melhores.lvk.short", [&](auto& p) { write_bytes(p, small); }, long_ago, false},
        {".melhores.lvk.toolong", [&](auto& p) { write_bytes(p, small); }, long_ago, false},
        {".melhores.lvk.a-b_c.", [&](auto& p) { write_bytes(p, small); }, long_ago, false},
        {"melhores.lvk.a1B2c3", [&](auto& p) { write_bytes(p, small); }, long_ago, false},
        {".prefere.lvk.a1B2c3", [&](auto& p) { write_bytes(p, small); }, long_ago, false},
        {".melhores.lvk.nobody",
         [&](auto& p) {
             // Only root can give the file away. For an ordinary user it stays the user's own and,
             // being old, is removed like the first two, so the expected result depends on who
             // runs the test.
             write_bytes(p, small);
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(p.c_str(), NOBODY, NOGROUP), 0);
             }
         },
         long_ago, geteuid() != 0},
    };
    for (const auto& c : cases) {
        c.make(path(c.name));
        // The time is set after the entry is made, since making it stamps it with the present.
        // Without following links, the link itself gets the old date and not the save file it
        // points to.
        ASSERT_EQ(utimensat(AT_FDCWD, path(c.name).c_str(), c.time, AT_SYMLINK_NOFOLLOW), 0)
            << c.name;
    }
    EXPECT_TRUE(replace(file, NEW_BYTES));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(path(c.name))), !c.removed) << c.name;
}

// A failed save of the game's says so on standard error, with the file named from the
// working directory and the system's reason; a save that works says nothing.
TEST_F(FileBytes, AGameSaveThatFailsNamesTheFileAndTheReason) {
    // The child redirects its standard error and changes folder, which leaves the parent's own
    // untouched; the parent then reads the message from this file.
    const std::string said = path("said.txt");
    const int status = in_child([&] {
        std::FILE* out = std::freopen(said.c_str(), "w", stderr);
        if (out == nullptr || chdir(dir.c_str()) != 0)
            return 3;
        // This save must work and stay silent: the whole text is compared below, so any word from
        // it would show.
        if (!save_game_file("melhores.lvk", NEW_BYTES.data(), NEW_BYTES.size()))
            return 4;
        fs::create_directory(dir + "/folder");
        if (save_game_file("folder", NEW_BYTES.data(), NEW_BYTES.size()))
            return 1;
        // The reason must still be in errno after the message has been printed.
        return errno == EISDIR ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    const Bytes text = read_bytes(said);
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "KALEVRIN couldn't save " + dir + "/folder: Is a directory.\n");
    EXPECT_EQ(read_bytes(file), NEW_BYTES);
}

} // namespace

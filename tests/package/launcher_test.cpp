// The installed game as a player starts it: `cmake --install` into a fresh prefix, then the
// launcher in <prefix>/games, which makes the player's folder, links the datafile into it and
// starts the game there.
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "x_session.h"

extern char** environ;

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr uint16_t BACKGROUND = 0x43D4;
// The lit left edge of a hexagon of the side ruler, ten pixels apart from x = 645: the tenth
// shows on a side-10 board, the eleventh only from side 11 up.
constexpr uint16_t RULER_HIGHLIGHT = 0xCE4F;
constexpr int TENTH_RULER_HEXAGON = 735;
constexpr int ELEVENTH_RULER_HEXAGON = 745;
constexpr int TWELFTH_RULER_HEXAGON = 755;
constexpr int RULER_EDGE_Y = 28;

// Whoever has no rights on the files the test makes, for the read-only cases when the test
// runs as root (root may write anywhere).
constexpr uid_t NOBODY = 65534;

// A folder of its own under /tmp, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/kalevrin-launcher-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty())
            return;
        // Write-protected folders inside would stop the removal.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0700);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The names in a folder; empty when it does not exist.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Runs a program to its end with the test's environment; its status (-1 when it could not be
// run) and what it wrote on standard output and error.
int run(const std::vector<std::string>& arguments, std::string& output) {
    char log_pattern[] = "/tmp/kalevrin-launcher-log-XXXXXX";
    const int log = mkstemp(log_pattern);
    if (log < 0) {
        output = std::string("mkstemp: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        status = WEXITSTATUS(status);
    else
        status = -1;
    close(log);
    const std::vector<uint8_t> bytes = file_bytes(log_pattern);
    output.assign(bytes.begin(), bytes.end());
    unlink(log_pattern);
    return status;
}

// Whether the text is one line: something, then a single newline at the end.
bool one_line(const std::string& text) {
    return text.size() > 1 && text.back() == '\n' &&
           std::count(text.begin(), text.end(), '\n') == 1;
}

// The tree installed once for all the tests, into a prefix whose name holds a space and a
// quote, which the launcher must carry through its quoting.
class InstalledLauncher : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        if (root_->path().empty()) {
            install_error_ = "cannot make a folder for the install";
            return;
        }
        // Open to everyone, like /usr, so that the game can run as another user too.
        chmod(root_->path().c_str(), 0755);
        prefix_ = root_->path() + "/pre fix's";
        std::string output;
        const int status =
            run({CMAKE_COMMAND_PATH, "--install", KALEVRIN_BUILD_DIR, "--prefix", prefix_}, output);
        if (status != 0)
            install_error_ =
                "cmake --install ended with " + std::to_string(status) + ":\n" + output;
    }
    static void TearDownTestSuite() { root_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(install_error_.empty()) << install_error_;
        ASSERT_TRUE(fs::is_regular_file(launcher())) << launcher() << " is not installed";
    }

    static std::string launcher() { return prefix_ + "/games/kalevrin"; }
    static std::string installed_game() { return prefix_ + "/lib/games/kalevrin/kalevrin"; }
    static std::string installed_datafile() {
        return prefix_ + "/share/games/kalevrin/lorvenk.dat";
    }

    static LaunchOptions launch(std::vector<std::string> environment) {
        environment.push_back("PATH=/usr/bin:/bin");
        LaunchOptions options;
        options.program = launcher();
        options.environment = environment;
        return options;
    }

    // The player's folder holds the link to the installed datafile.
    static void expect_datafile_link(const std::string& folder) {
        const std::string link = folder + "/lorvenk.dat";
        std::error_code ec;
        ASSERT_TRUE(fs::is_symlink(link, ec)) << link << " is not a link";
        EXPECT_EQ(fs::read_symlink(link, ec).string(), installed_datafile());
    }

    static std::unique_ptr<TempDir> root_;
    static std::string prefix_;
    static std::string install_error_;
};

std::unique_ptr<TempDir> InstalledLauncher::root_;
std::string InstalledLauncher::prefix_;
std::string InstalledLauncher::install_error_;

// Medium is the default; Up made it a custom game of side 11 with Medium's 50 mines, vertical
// retrace wait on, English: 17 bytes, little-endian.
const std::vector<uint8_t> SIDE_ELEVEN_PREFERENCES = {0, 0, 0, 0, 11, 0, 0, 0, 50,
                                                      0, 0, 0, 1, 0,  0, 0, 0};

TEST_F(InstalledLauncher, KeepsTheSettingsInThePlayersFolderAndTheNextStartReadsThem) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    TempDir home;
    ASSERT_FALSE(home.path().empty());
    const std::string folder = home.path() + "/.local/share/kalevrin";
    const auto ruler_edge = [&](int hexagon) { return x.pixel(hexagon, RULER_EDGE_Y); };

    {
        GameProcess game; // started in an empty working directory of its own
        ASSERT_TRUE(game.start(x.display_name(), launch({"HOME=" + home.path()}))) << game.error();
        ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
        // The launcher hands over to the game itself: the same process, now the game.
        std::error_code ec;
        const fs::path running =
            fs::read_symlink("/proc/" + std::to_string(game.pid()) + "/exe", ec);
        EXPECT_TRUE(fs::equivalent(running, installed_game(), ec))
            << "the launcher's process runs " << running << ", not the installed game";
        ASSERT_TRUE(x.park_pointer());
        ASSERT_TRUE(wait_until([&] {
            return ruler_edge(TENTH_RULER_HEXAGON) == RULER_HIGHLIGHT &&
                   ruler_edge(ELEVENTH_RULER_HEXAGON) == BACKGROUND;
        })) << "no side-10 board";

        // Up: one cell a side more, on the board that follows the key's release.
        ASSERT_TRUE(x.tap_key(XK_Up));
        ASSERT_TRUE(wait_until([&] {
            return ruler_edge(ELEVENTH_RULER_HEXAGON) == RULER_HIGHLIGHT;
        })) << "Up did not make the board larger";

        const std::optional<ExitStatus> status = quit_with_escape(x, game);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
        EXPECT_EQ(file_bytes(folder + "/prefere.lvk"), SIDE_ELEVEN_PREFERENCES);
        EXPECT_EQ(entries(folder), (std::set<std::string>{"lorvenk.dat", "prefere.lvk"}));
        expect_datafile_link(folder);
        EXPECT_EQ(entries(home.path()), std::set<std::string>{".local"});
        EXPECT_TRUE(entries(game.directory()).empty())
            << "the launcher wrote in the folder it was started from";
        EXPECT_EQ(game.stderr_text().find("kalevrin:"), std::string::npos)
            << "the launcher complained: " << game.stderr_text();
    }

    {
        GameProcess game; // another working directory
        ASSERT_TRUE(game.start(x.display_name(), launch({"HOME=" + home.path()}))) << game.error();
        ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
        ASSERT_TRUE(x.park_pointer());
        EXPECT_TRUE(wait_until([&] {
            return ruler_edge(ELEVENTH_RULER_HEXAGON) == RULER_HIGHLIGHT &&
                   ruler_edge(TWELFTH_RULER_HEXAGON) == BACKGROUND;
        })) << "the second start does not show the side-11 board";

        const std::optional<ExitStatus> status = quit_with_escape(x, game);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
        EXPECT_EQ(file_bytes(folder + "/prefere.lvk"), SIDE_ELEVEN_PREFERENCES);
        EXPECT_TRUE(entries(game.directory()).empty())
            << "the launcher wrote in the folder it was started from";
    }
}

// The folders of one case: a home, another folder for XDG_DATA_HOME.
struct Folders {
    std::string home;
    std::string data;
};

// Without a display the game itself ends with status 1 and says so: that shows the launcher
// started it in the right folder and passed its status through.
TEST_F(InstalledLauncher, StartsTheGameInThePlayersFolderAndPassesItsStatusThrough) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(const Folders&)> environment;
        std::function<std::string(const Folders&)> folder;
        std::function<void(const Folders&)> prepare;
    };
    const auto in_home = [](const Folders& f) { return f.home + "/.local/share/kalevrin"; };
    const auto nothing = [](const Folders&) {};
    const Case cases[] = {
        {"HOME only", [](const Folders& f) { return std::vector<std::string>{"HOME=" + f.home}; },
         in_home, nothing},
        {"HOME ending in a slash",
         [](const Folders& f) { return std::vector<std::string>{"HOME=" + f.home + "/"}; }, in_home,
         nothing},
        {"XDG_DATA_HOME",
         [](const Folders& f) {
             return std::vector<std::string>{"HOME=" + f.home, "XDG_DATA_HOME=" + f.data};
         },
         [](const Folders& f) { return f.data + "/kalevrin"; }, nothing},
        {"an empty XDG_DATA_HOME",
         [](const Folders& f) {
             return std::vector<std::string>{"HOME=" + f.home, "XDG_DATA_HOME="};
         },
         in_home, nothing},
        {"a relative XDG_DATA_HOME, which does not count",
         [](const Folders& f) {
             return std::vector<std::string>{"HOME=" + f.home, "XDG_DATA_HOME=data"};
         },
         in_home, nothing},
        {"a link left by an older install",
         [](const Folders& f) { return std::vector<std::string>{"HOME=" + f.home}; }, in_home,
         [&](const Folders& f) {
             const std::string folder = in_home(f);
             fs::create_directories(folder);
             fs::create_symlink("/usr/share/games/elsewhere/lorvenk.dat", folder + "/lorvenk.dat");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home, data;
        ASSERT_FALSE(home.path().empty() || data.path().empty());
        const Folders folders{home.path(), data.path()};
        c.prepare(folders);

        GameProcess game;
        ASSERT_TRUE(game.start("", launch(c.environment(folders)))) << game.error();
        const std::optional<ExitStatus> status = game.wait_exit();
        ASSERT_TRUE(status.has_value()) << "still running without a display";
        EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
        EXPECT_NE(game.stderr_text().find("display"), std::string::npos)
            << "not the game's own message: " << game.stderr_text();

        const std::string folder = c.folder(folders);
        EXPECT_EQ(entries(folder), std::set<std::string>{"lorvenk.dat"});
        expect_datafile_link(folder);
        EXPECT_TRUE(entries(game.directory()).empty())
            << "the launcher wrote in the folder it was started from";
    }
}

TEST_F(InstalledLauncher, WithoutAFolderItCanMakeSaysWhyInOneLineAndEndsWithStatusOne) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(const std::string& home)> environment;
        std::function<void(const std::string& home)> prepare;
        const char* reason; // a part of the message
        bool read_only;     // run as a user without rights on the home, when the test is root
    };
    const auto home_only = [](const std::string& home) {
        return std::vector<std::string>{"HOME=" + home};
    };
    const Case cases[] = {
        {"no HOME", [](const std::string&) { return std::vector<std::string>{}; },
         [](const std::string&) {}, "HOME is not set", false},
        {"an empty HOME", [](const std::string&) { return std::vector<std::string>{"HOME="}; },
         [](const std::string&) {}, "HOME is not set", false},
        {"a relative HOME",
         [](const std::string&) { return std::vector<std::string>{"HOME=home"}; },
         [](const std::string&) {}, "not an absolute path", false},
        {"a read-only home", home_only, [](const std::string& home) { chmod(home.c_str(), 0555); },
         "Permission denied", true},
        {"a file where a folder should be", home_only,
         [](const std::string& home) { std::ofstream(home + "/.local") << "not a folder"; },
         "cannot make the folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        ASSERT_FALSE(home.path().empty());
        chmod(home.path().c_str(), 0755); // the other user must reach it
        c.prepare(home.path());

        GameProcess game;
        LaunchOptions options = launch(c.environment(home.path()));
        if (c.read_only && geteuid() == 0)
            options.user = NOBODY;
        ASSERT_TRUE(game.start("", options)) << game.error();
        const std::optional<ExitStatus> status = game.wait_exit();
        ASSERT_TRUE(status.has_value()) << "the launcher is still running";
        EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);

        const std::string message = game.stderr_text();
        EXPECT_TRUE(one_line(message)) << "\"" << message << "\"";
        EXPECT_EQ(message.rfind("kalevrin: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(entries(home.path() + "/.local/share"), std::set<std::string>{});
        EXPECT_TRUE(entries(game.directory()).empty())
            << "the launcher wrote in the folder it was started from";
    }
}

} // namespace

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main/main_program.h"
#include "main/main_screen.h"
#include "main/settings.h"
#include "store/field_store.h"
#include "platform/memory_console.h"
#include "tools/form_package.h"
#include "tools/form_package_contents.h"
#include "tests/support/screen_checks.h"

namespace fiscora::app {
namespace {

namespace fs = std::filesystem;
using fiscora::testing::background_is;
using fiscora::testing::colours_are;

// Runs each test in a fresh directory of its own (the user's directory)
// with a TMPDIR of its own, where the run makes its working directory. The
// run reads the form package of the build unless a test gives it another.
struct MainProgramTest : ::testing::Test {
  platform::MemoryConsole con;
  std::unique_ptr<Program> program = std::make_unique<Program>(con);
  fs::path base;
  fs::path dir;
  fs::path tmp;
  fs::path previous;
  std::string package = std::string(FISCORA_BINARY_DIR) + "/form.pak";
  std::string previous_tmpdir;
  bool had_tmpdir = false;

  void SetUp() override {
    previous = fs::current_path();
    base = fs::temp_directory_path() / ("fiscora-main-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir = base / "user";
    tmp = base / "tmp";
    fs::remove_all(base);
    fs::create_directories(dir);
    fs::create_directories(tmp);
    fs::current_path(dir);
    if (const char* t = std::getenv("TMPDIR")) {
      had_tmpdir = true;
      previous_tmpdir = t;
    }
    ::setenv("TMPDIR", tmp.c_str(), 1);
    con.push_mouse_cell(1, 1, 0);
    use_package(*program);
  }
  void use_package(Program& p) {
    p.main.package_lookup = platform::PackageLookup{};
    p.main.package_lookup.override_path = package.c_str();
  }
  void TearDown() override {
    if (had_tmpdir) {
      ::setenv("TMPDIR", previous_tmpdir.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    fs::current_path(previous);
    fs::remove_all(base);
  }
  static std::vector<std::string> names_in(const fs::path& where) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Stops the run when the script is used up, and shows where it stood.
  void run() {
    try {
      run_program(*program);
    } catch (const platform::ScriptExhausted&) {
    }
  }
  // From a section editor back to the main menu: the menu key, then " Main ".
  void leave_editor_at(uint64_t ms) {
    con.push_code_at(ms, 552);
    con.push_code_at(ms, 'm');
  }
  static void touch(const fs::path& path, const std::string& text = "x") { std::ofstream(path) << text; }
  // A script named form.pak in the user's directory that leaves a mark
  // when it is ever run.
  void plant_script_package() {
    touch(dir / "form.pak", "#!/bin/sh\ntouch '" + (base / "ran").string() + "'\n");
    fs::permissions(dir / "form.pak", fs::perms::owner_all);
  }
  // Makes the run read base/other.pak: the delivered files but `left_out`,
  // opened by `password`.
  void use_made_package(const char* left_out, const char* password = kPackagePassword) {
    std::vector<pak::PackedFile> files;
    for (const char* name : kDeliveredFiles)
      if (left_out == nullptr || std::string(name) != left_out)
        files.push_back({name, reinterpret_cast<const unsigned char*>("x\r\n"), 3});
    char digest[65];
    pak::sha256_hex(reinterpret_cast<const unsigned char*>(password), std::strlen(password), digest);
    std::string block;
    ASSERT_TRUE(pak::build_package(files.data(), static_cast<int>(files.size()), digest, block));
    touch(base / "other.pak", block);
    package = (base / "other.pak").string();
  }
};

TEST_F(MainProgramTest, MainScreenTitleFrameBoxAndMenu) {
  con.set_idle_limit(3);
  run();
  // Title frame on light grey, the name over the top border.
  EXPECT_EQ(con.screen().at(1, 1).ch, 201);
  EXPECT_EQ(con.screen().at(1, 80).ch, 187);
  EXPECT_EQ(con.screen().at(25, 1).ch, 200);
  EXPECT_EQ(con.screen().at(25, 80).ch, 188);
  EXPECT_EQ(con.screen().at(12, 1).ch, 186);
  EXPECT_EQ(con.screen().at(12, 80).ch, 186);
  EXPECT_EQ(con.screen().at(1, 2).ch, 205);
  EXPECT_EQ(con.text_at(1, 29, 26), " FISCORA 92   Version 1.0 ");
  EXPECT_TRUE(colours_are(con, 1, 1, 80, 0, 7));
  EXPECT_TRUE(colours_are(con, 25, 1, 80, 0, 7));
  // Brown window inside the frame.
  EXPECT_TRUE(background_is(con, 2, 2, 78, 6));
  EXPECT_TRUE(background_is(con, 24, 2, 2, 6));
  // The cyan box with its shadow and the name.
  EXPECT_EQ(con.screen().at(6, 22).ch, 218);
  EXPECT_EQ(con.screen().at(19, 61).ch, 217);
  EXPECT_TRUE(background_is(con, 20, 23, 40, 0));
  EXPECT_EQ(con.screen().at(13, 62).bg, 0);
  EXPECT_EQ(con.text_at(8, 32, 20), "**** FISCORA 92 ****");
  EXPECT_TRUE(colours_are(con, 8, 32, 20, 0, 3));
  // Message line and menu.
  EXPECT_EQ(con.text_at(24, 32, 18), " Make a selection ");
  EXPECT_TRUE(colours_are(con, 24, 32, 18, 15, 4));
  EXPECT_EQ(con.screen().at(9, 29).ch, 218);
  EXPECT_EQ(con.screen().at(17, 55).ch, 217);
  EXPECT_TRUE(colours_are(con, 9, 29, 27, 0, 3));
  EXPECT_EQ(con.text_at(10, 31, 22), "(P)ersonal Information");
  EXPECT_EQ(con.text_at(16, 31, 6), "(Q)uit");
  EXPECT_EQ(con.screen().at(10, 31).fg, 15);
  EXPECT_EQ(con.screen().at(11, 31).fg, 0);
  EXPECT_EQ(con.screen().at(11, 32).fg, 4);
  EXPECT_EQ(con.screen().at(11, 32).ch, 'I');
}

// F2 or ? at the main menu: the help window over the menu, and the menu
// as it was once it is closed (the item moved to stays current).
TEST_F(MainProgramTest, TheMainMenuHelpOpensOnF2OrQuestionMarkAndClosesAsItWas) {
  const auto screen_after = [](std::initializer_list<int> codes) {
    platform::MemoryConsole console;
    console.push_mouse_cell(1, 1, 0);
    console.set_idle_limit(3);
    auto run_program_on = std::make_unique<Program>(console);
    for (int code : codes) console.push_code(code);
    try {
      run_program(*run_program_on);
    } catch (const platform::ScriptExhausted&) {
    }
    return std::make_pair(fiscora::testing::screen_state(console), fiscora::testing::screen_rows(console));
  };
  for (int key : {316, static_cast<int>('?')}) {
    SCOPED_TRACE(key);
    const std::string shown = screen_after({336, key}).second;
    EXPECT_NE(shown.find(" Help: the main menu "), std::string::npos) << shown;
    EXPECT_NE(shown.find("P I C D T F Q   choose an item by its letter in parentheses"), std::string::npos);
    EXPECT_NE(shown.find("<Esc> or <F2> closes this window"), std::string::npos);
  }
  const auto plain = screen_after({336});
  EXPECT_TRUE(screen_after({336, 316, 27}).first == plain.first);
  EXPECT_TRUE(screen_after({336, '?', 316}).first == plain.first);
  EXPECT_EQ(plain.second.find(" Help: "), std::string::npos);
}

TEST_F(MainProgramTest, QuitAtTheFirstMenuUnpacksNothingAsksNothingAndRestores) {
  touch(dir / "keep.tmp");
  con.push_code('q');
  run();
  EXPECT_TRUE(names_in(tmp).empty());
  EXPECT_TRUE(fs::exists(dir / "keep.tmp"));
  EXPECT_EQ(con.text_at(24, 4, 74).find("Loading"), std::string::npos);
  EXPECT_TRUE(con.screen().cursor_visible());
  EXPECT_EQ(con.video_mode(), platform::VideoMode::kStartMode);
}

TEST_F(MainProgramTest, FirstChoiceUnpacksIntoAPrivateDirectoryAndQuitRemovesIt) {
  touch(dir / "keep.tmp");
  touch(dir / "pform.tmp", "the user's own");
  con.push_code('i');  // Income: the first-time start-up runs
  con.push_code('n');  // no existing data file
  con.push_code('x');  // no filing status yet: a key, and Personal Information opens
  leave_editor_at(100);
  con.push_code_at(100, 'q');  // back at the menu: Quit
  con.push_code_at(100, 'n');  // do not save
  run();
  EXPECT_NE(program->main.dispatch_count, 0);
  EXPECT_EQ(program->main.existing_file_answer, 'n');
  EXPECT_EQ(program->main.exit_status, 0);
  // The user's directory is as it was, the working directory is gone.
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"keep.tmp", "pform.tmp"}));
  EXPECT_EQ(read_all(dir / "pform.tmp"), "the user's own");
  EXPECT_TRUE(names_in(tmp).empty());
  EXPECT_TRUE(program->main.work_dir.empty());
}

TEST_F(MainProgramTest, PackageIsUnpackedIntoTheWorkingDirectoryWithItsLogThere) {
  plant_script_package();
  con.push_code('p');
  con.set_idle_limit(3);
  run();  // stops at the question for an existing data file
  const std::string work = program->main.work_dir;
  ASSERT_FALSE(work.empty());
  EXPECT_EQ(fs::path(work).parent_path(), tmp);
  struct stat st {};
  ASSERT_EQ(::stat(work.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The nine files as the package holds them, and the log saying so.
  std::string log = "read " + package + "\n";
  for (const char* name : kDeliveredFiles) {
    const std::string text = read_all(fs::path(work) / name);
    EXPECT_EQ(text, read_all(fs::path(FISCORA_SOURCE_DIR) / "data" / name)) << name;
    log += std::string("wrote ") + name + ", " + std::to_string(text.size()) + " bytes\n";
  }
  EXPECT_EQ(read_all(fs::path(work) / kStartupLog), log);
  // The script in the user's directory was never run.
  EXPECT_FALSE(fs::exists(base / "ran"));
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"form.pak"});
  EXPECT_EQ(con.text_at(24, 17, 48), " Do want to use an existing data file? (Y/N):   ");
  // The answer position is window column 61: screen column 63.
  EXPECT_EQ(con.screen().cursor_screen_col(), 63);
  EXPECT_TRUE(con.screen().cursor_visible());
}

TEST_F(MainProgramTest, TwoRunsInOneDirectoryHaveWorkingDirectoriesOfTheirOwn) {
  platform::MemoryConsole other_con;
  other_con.push_mouse_cell(1, 1, 0);
  auto other = std::make_unique<Program>(other_con);
  use_package(*other);
  for (auto* c : {&con, &other_con}) {
    c->push_code('p');
    c->set_idle_limit(3);
  }
  run();
  try {
    run_program(*other);
  } catch (const platform::ScriptExhausted&) {
  }
  ASSERT_FALSE(program->main.work_dir.empty());
  ASSERT_FALSE(other->main.work_dir.empty());
  EXPECT_NE(program->main.work_dir, other->main.work_dir);
  const fs::path first = program->main.work_dir;
  on_termination(*program, 15);  // the first run ends
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(fs::path(other->main.work_dir) / "F104092.TMP"));
  on_termination(*other, 15);
  EXPECT_TRUE(names_in(tmp).empty());
}

TEST_F(MainProgramTest, StartupFailuresSayWhatFailedAndEndWithAStatus) {
  struct Case {
    const char* name;
    std::function<void()> prepare;  // sets the package the run reads
    const char* screen;             // on the message line
    std::string report_part;        // in the report for standard error
  };
  const std::string other = (base / "other.pak").string();
  const Case cases[] = {
      {"no package", [&] { package = (base / "missing.pak").string(); }, " *** form.pak was not found *** ",
       "form.pak was not found; looked at: " + (base / "missing.pak").string()},
      {"a script, no package", [&] {
         touch(base / "other.pak", "#!/bin/sh\nexit 0\n");
         package = other;
       }, " *** form.pak: not a form package *** ", other + ": not a form package"},
      {"another password", [&] { use_made_package(nullptr, "ABCD"); }, " *** form.pak cannot be used *** ",
       other + ": the form package does not open with this program's password"},
      {"changeable by anyone", [&] {
         use_made_package(nullptr);
         fs::permissions(other, fs::perms::others_write, fs::perm_options::add);
       }, " *** form.pak can be changed by any user; not used *** ", other + " can be changed by any user; not used"},
      {"one template missing", [&] { use_made_package("SCHEDB92.TMP"); }, " *** form.pak holds no SCHEDB92.TMP *** ",
       "form.pak holds no SCHEDB92.TMP (in " + tmp.string() + "/fiscora-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryConsole case_con;
    case_con.push_mouse_cell(1, 1, 0);
    auto p = std::make_unique<Program>(case_con);
    c.prepare();
    use_package(*p);
    case_con.push_code('f');
    int status = -1;
    try {
      status = run_program(*p);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the program did not end";
    }
    EXPECT_EQ(status, 1);
    const std::string line = case_con.text_at(24, 1, 80);
    EXPECT_NE(line.find(c.screen), std::string::npos) << line;
    EXPECT_NE(p->main.exit_report.find(c.report_part), std::string::npos) << p->main.exit_report;
    EXPECT_GE(case_con.now_ms(), 2000u);  // the reason stayed to be read
    EXPECT_TRUE(case_con.screen().cursor_visible());
    EXPECT_EQ(case_con.video_mode(), platform::VideoMode::kStartMode);
    EXPECT_TRUE(names_in(tmp).empty());
    // Ended from outside at this point (Ctrl+C during the pause), it has no
    // entries to keep.
    on_termination(*p, 2);
    EXPECT_TRUE(names_in(dir).empty());
    fs::remove(other);
  }
}

TEST_F(MainProgramTest, APackageOfAnotherUserIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  use_made_package(nullptr);
  use_package(*program);
  ASSERT_EQ(::chown(package.c_str(), 65534, 65534), 0);
  con.push_code('p');
  EXPECT_EQ(run_program(*program), 1);
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** form.pak belongs to another user; not used *** "), std::string::npos)
      << con.text_at(24, 1, 80);
  EXPECT_TRUE(names_in(tmp).empty());
}

// Only the places of the running program are looked at: a form.pak in the
// user's directory, a script or a real package, is neither run nor read.
TEST_F(MainProgramTest, APackageInTheCurrentDirectoryIsNeverLookedAt) {
  plant_script_package();
  fs::copy_file(package, dir / "real.pak");
  program->main.package_lookup = platform::PackageLookup{};
  program->main.package_lookup.executable_dir = (base / "bin").string();
  con.push_code('p');
  EXPECT_EQ(run_program(*program), 1);
  EXPECT_EQ(program->main.exit_report,
            "form.pak was not found; looked at: " + (base / "bin/form.pak").string() + ", " +
                (base / "bin/../share/fiscora/form.pak").string());
  EXPECT_FALSE(fs::exists(base / "ran"));
}

TEST_F(MainProgramTest, MenuOpensOnItsFirstItemAgainAfterAChoice) {
  con.push_code(336);  // Down to Capital Gains
  con.push_code(336);
  con.push_code(13);
  con.push_code('n');
  con.push_code('x');  // the start check's key: Personal Information opens
  leave_editor_at(100);
  con.set_idle_limit(3);
  run();
  EXPECT_EQ(con.screen().at(10, 31).fg, 15);  // (P)ersonal Information current again
  EXPECT_EQ(con.screen().at(12, 31).fg, 0);
}

TEST_F(MainProgramTest, ReadingAFileAtStartThenQuitSavesUnderTheSameNameWhenNoNewOneIsWanted) {
  touch(dir / "mine.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n  0  0  3 123-45-6789\r\n^\r\n");
  con.push_code('p');
  con.push_code('y');
  con.type_later("mine\r");
  leave_editor_at(5000);        // Personal Information opens first
  con.push_code_at(5000, 'q');
  con.push_code_at(5000, 'n');  // not under a different name: saved as mine.dat
  run();
  EXPECT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_TRUE(fs::exists(dir / "mine.bak"));
  std::ifstream saved(dir / "mine.dat");
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("  0  0  3 123-45-6789"), std::string::npos) << text;
  EXPECT_NE(con.text_at(24, 1, 80).find("Saving data"), std::string::npos) << con.text_at(24, 1, 80);
  EXPECT_EQ(std::string(program->results.taxpayer_ssn.data()), "123-45-6789");
}

// A return named on the command line: no question, the file is read at
// the first choice, and Quit offers to save under a different name.
TEST_F(MainProgramTest, ANamedFileIsReadAtTheFirstChoiceWithoutTheQuestion) {
  touch(dir / "mine.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n  0  0  3 123-45-6789\r\n^\r\n");
  program->main.named_file = "mine";
  con.push_code('p');
  leave_editor_at(5000);
  con.push_code_at(5000, 'q');
  run();
  EXPECT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_EQ(program->main.existing_file_answer, 'y');
  EXPECT_STREQ(program->return_file.file_name.data(), "mine.dat");
  EXPECT_TRUE(fs::exists(dir / "mine.bak"));
  EXPECT_EQ(std::string(program->results.taxpayer_ssn.data()), "123-45-6789");
  EXPECT_NE(con.text_at(24, 1, 80).find("under a different file name?"), std::string::npos) << con.text_at(24, 1, 80);
}

TEST_F(MainProgramTest, DecliningBothQuestionsSavesNothing) {
  con.push_code('t');
  con.push_code('n');
  con.push_code('x');  // no filing status: a key, and Personal Information opens
  leave_editor_at(5000);
  con.push_code_at(5000, 'q');
  con.push_code_at(5000, 'n');
  run();
  EXPECT_TRUE(names_in(dir).empty());
  EXPECT_TRUE(names_in(tmp).empty());
}

TEST_F(MainProgramTest, EscapeAtEitherSaveQuestionGoesBackToTheMenu) {
  for (const bool file_read : {false, true}) {
    SCOPED_TRACE(file_read ? "after a file was read" : "without a file");
    fs::current_path(previous);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    program = std::make_unique<Program>(con);
    use_package(*program);
    touch(dir / "mine.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
    con.push_code('p');
    if (file_read) {
      con.push_code('y');
      con.type_later("mine\r");
    } else {
      con.push_code('n');
    }
    leave_editor_at(5000);
    con.push_code_at(5000, 'q');
    con.push_code_at(5000, 27);  // Escape at the question: back to the menu
    run();
    EXPECT_NE(con.text_at(24, 1, 80).find("Make a selection"), std::string::npos) << con.text_at(24, 1, 80);
    EXPECT_NE(con.video_mode(), platform::VideoMode::kStartMode);  // the program did not end
    ASSERT_FALSE(program->main.work_dir.empty());  // nothing deleted
    EXPECT_TRUE(fs::exists(fs::path(program->main.work_dir) / "pform.tmp"));
    // Print commands wrote into the run's directory, which is still there.
    EXPECT_EQ(con.printer_log(), program->main.work_dir + "/print.log");
    std::ifstream kept(dir / "mine.dat");
    const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");  // nothing saved
  }
}

TEST_F(MainProgramTest, TerminationAfterStartupWritesTheEntriesToARecoveryFile) {
  con.push_code('p');
  con.push_code('n');
  con.set_idle_limit(3);
  run();  // stops in the Personal Information editor
  store::set_value(program->store, 0, 0, 0, 0, 0, "Bea");
  const std::string report = on_termination(*program, SIGTERM);
  EXPECT_EQ(report, "fiscora: ended by SIGTERM: the entries were written to " + fs::current_path().string() +
                        "/fiscora-recovered.dat");
  // The recovery file in the user's directory, nothing else left anywhere.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"fiscora-recovered.dat"});
  EXPECT_TRUE(names_in(tmp).empty());
}

// The text being typed is stored first; with nothing entered at all no file
// is written, however often the program is stopped.
TEST_F(MainProgramTest, TerminationKeepsTheFieldBeingTypedAndWritesNothingWithoutEntries) {
  con.push_code('p');
  con.push_code('n');
  con.set_idle_limit(3);
  run();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(on_termination(*program, SIGINT),
              "fiscora: ended by Ctrl+C: nothing had been entered; no recovery file was written");
  EXPECT_FALSE(fs::exists(dir / "fiscora-recovered.dat"));

  program = std::make_unique<Program>(con);
  use_package(*program);
  con.push_code('p');
  con.push_code('n');
  con.type_at(con.now_ms() + 5000, "Bo");
  run();  // stops inside the first name field
  ASSERT_TRUE(program->typing.active);
  (void)on_termination(*program, SIGHUP);
  std::ifstream saved(dir / "fiscora-recovered.dat");
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("  0  0  0 Bo\r\n"), std::string::npos) << text;
}

// A recovery file in the working directory is offered before the question
// for an existing data file: 'y' reads it as a return without a name,
// which Quit asks for, and the file goes once the entries are saved; 'n'
// leaves it and asks the usual question.
TEST_F(MainProgramTest, ARecoveryFileIsOfferedAtTheFirstChoiceAndRemovedOnceSaved) {
  const std::string recovered = "FSCORA92\r\n  0  0\r\n  0  0  0 Bea\r\n^\r\n";
  for (const bool read_it : {true, false}) {
    SCOPED_TRACE(read_it ? "read" : "declined");
    program = std::make_unique<Program>(con);
    use_package(*program);
    program->main.recovery_places = store::RecoveryPlaces{(base / "state").string(), ""};
    touch(dir / "fiscora-recovered.dat", recovered);
    con.push_code('p');
    con.set_idle_limit(3);
    run();  // stops at the question
    EXPECT_EQ(con.text_at(24, 3, 76), " Entries of a stopped run are in fiscora-recovered.dat. Read them? (Y/N):   ");
    EXPECT_EQ(con.screen().cursor_screen_col(), 77);  // window column 75
    program = std::make_unique<Program>(con);
    use_package(*program);
    program->main.recovery_places = store::RecoveryPlaces{(base / "state").string(), ""};
    con.push_code('p');
    con.push_code(read_it ? 'y' : 'n');
    if (!read_it) {
      con.set_idle_limit(3);
      run();  // stops at the next question
      EXPECT_NE(con.text_at(24, 1, 80).find(" Do want to use an existing data file? (Y/N):   "), std::string::npos);
      EXPECT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "");
      EXPECT_EQ(names_in(dir), std::vector<std::string>{"fiscora-recovered.dat"});
      continue;
    }
    // Personal Information opens with the entry; then Quit and save it.
    con.set_idle_limit(2000);
    const uint64_t later = con.now_ms() + 5000;
    leave_editor_at(later);
    con.push_code_at(later, 'q');
    con.push_code_at(later, 'y');  // the question for a return without a name
    con.type_at(later + 1000, "mine\r");
    run();
    EXPECT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "Bea");
    EXPECT_EQ(program->main.existing_file_answer, 'n');
    EXPECT_EQ(con.video_mode(), platform::VideoMode::kStartMode);  // the run ended
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"mine.dat"}));
    std::ifstream saved(dir / "mine.dat");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("  0  0  0 Bea\r\n"), std::string::npos) << text;
    fs::remove(dir / "mine.dat");
  }
}

// The question names the file offered, as far as the message line can: the
// name when the path is too long, a shorter question for the longest names.
TEST_F(MainProgramTest, TheRecoveryQuestionNamesTheFileItOffers) {
  const struct {
    bool in_state_directory;
    const char* name;
    const char* question;
  } cases[] = {
      {true, "fiscora-recovered.dat", " Entries of a stopped run are in fiscora-recovered.dat. Read them? (Y/N):   "},
      {false, "fiscora-recovered-7.dat", " Entries of a stopped run: fiscora-recovered-7.dat. Read them? (Y/N):   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path state = base / "a-long-state-directory-name/fiscora";
    fs::create_directories(state);
    touch((c.in_state_directory ? state : dir) / c.name, "FSCORA92\r\n  0  0\r\n  0  0  0 Bea\r\n^\r\n");
    platform::MemoryConsole case_con;
    case_con.push_mouse_cell(1, 1, 0);
    auto p = std::make_unique<Program>(case_con);
    use_package(*p);
    p->main.recovery_places = store::RecoveryPlaces{state.string(), ""};
    case_con.push_code('p');
    case_con.set_idle_limit(3);
    try {
      run_program(*p);
    } catch (const platform::ScriptExhausted&) {
    }
    const std::string question = c.question;
    EXPECT_EQ(case_con.text_at(24, 3 + static_cast<int>(76 - question.size()) / 2, static_cast<int>(question.size())),
              question);
    fs::remove((c.in_state_directory ? state : dir) / c.name);
    on_termination(*p, SIGTERM);
  }
}

// A run that read a recovery file and is stopped again keeps everything in
// one new recovery file: the next start offers that one, not the older.
TEST_F(MainProgramTest, ARecoveryFileReadIsReplacedByTheNextOne) {
  program->main.recovery_places = store::RecoveryPlaces{(base / "state").string(), ""};
  touch(dir / "fiscora-recovered.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Bea\r\n^\r\n");
  con.push_code('p');
  con.push_code('y');
  con.set_idle_limit(3);
  run();  // in Personal Information with the entry read
  ASSERT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "Bea");
  store::set_value(program->store, 0, 0, 0, 0, 2, "Lee");
  EXPECT_EQ(on_termination(*program, SIGTERM), "fiscora: ended by SIGTERM: the entries were written to " +
                                                   fs::current_path().string() + "/fiscora-recovered-1.dat");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"fiscora-recovered-1.dat"});
  const std::string text = read_all(dir / "fiscora-recovered-1.dat");
  EXPECT_NE(text.find("  0  0  0 Bea\r\n  0  0  2 Lee\r\n"), std::string::npos) << text;
}

// The recovery file is private and never wider than the return it copies;
// with the working directory gone it goes to the state directory.
TEST_F(MainProgramTest, TerminationWritesAPrivateRecoveryFileHereOrInTheStateDirectory) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "working directory gone" : "working directory");
    fs::current_path(base);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    program = std::make_unique<Program>(con);
    use_package(*program);
    program->main.recovery_places = store::RecoveryPlaces{(base / "state/fiscora").string(), (base / "home").string()};
    touch(dir / "mine.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
    fs::permissions(dir / "mine.dat", fs::perms::owner_read);
    con.push_code('p');
    con.push_code('y');
    con.type_later("mine\r");
    con.set_idle_limit(3);
    run();
    ASSERT_STREQ(store::value(program->store, 0, 0, 0, 0, 0), "Ann");
    if (gone) fs::remove_all(dir);
    const std::string report = on_termination(*program, SIGHUP);
    const fs::path written = gone ? base / "state/fiscora/fiscora-recovered.dat" : dir / "fiscora-recovered.dat";
    EXPECT_EQ(report, "fiscora: ended by a hang-up: the entries were written to " + written.string());
    struct stat st {};
    ASSERT_EQ(::stat(written.c_str(), &st), 0);
    // Read-only like the return; with the return gone along with the
    // directory, private.
    EXPECT_EQ(st.st_mode & 0777, gone ? 0600u : 0400u);
    EXPECT_TRUE(names_in(tmp).empty());
  }
  fs::current_path(base);
  fs::create_directories(dir);
  fs::current_path(dir);
}

TEST_F(MainProgramTest, FormsWithoutAFilingStatusSendTheUserToPersonalInformation) {
  con.push_code('f');
  con.push_code('n');
  con.push_code_later('x');  // the key that ends the entry check's message
  con.set_idle_limit(3);
  run();
  EXPECT_EQ(program->main.current_selection, 0);
  // Personal Information's tab bar and its first page are on screen.
  EXPECT_NE(con.text_at(1, 1, 80).find(" Label "), std::string::npos) << con.text_at(1, 1, 80);
}

}  // namespace
}  // namespace fiscora::app

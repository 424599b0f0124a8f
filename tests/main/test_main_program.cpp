#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main/main_program.h"
#include "main/main_screen.h"
#include "main/unpacked_files.h"
#include "store/field_store.h"
#include "platform/memory_console.h"
#include "tests/support/screen_checks.h"

namespace fiscora::app {
namespace {

namespace fs = std::filesystem;
using fiscora::testing::background_is;
using fiscora::testing::colours_are;

// Runs each test in a fresh directory of its own.
struct MainProgramTest : ::testing::Test {
  platform::MemoryConsole con;
  std::unique_ptr<Program> program = std::make_unique<Program>(con);
  fs::path dir;
  fs::path previous;

  void SetUp() override {
    previous = fs::current_path();
    dir = fs::temp_directory_path() / ("fiscora-main-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    con.push_mouse_cell(1, 1, 0);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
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
  // A form package that writes the files it is given and logs a line.
  void install_package(const std::string& script_body) {
    touch(dir / "form.pak", "#!/bin/sh\n" + script_body);
    fs::permissions(dir / "form.pak", fs::perms::owner_all);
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

TEST_F(MainProgramTest, QuitAtTheFirstMenuUnpacksNothingAsksNothingAndRestores) {
  touch(dir / "keep.tmp");
  install_package("echo ran >> ran.txt\n");
  con.push_code('q');
  run();
  EXPECT_FALSE(fs::exists(dir / "ran.txt"));
  EXPECT_TRUE(fs::exists(dir / "keep.tmp"));
  EXPECT_EQ(con.text_at(24, 4, 74).find("Loading"), std::string::npos);
  EXPECT_TRUE(con.screen().cursor_visible());
  EXPECT_EQ(con.video_mode(), platform::VideoMode::kStartMode);
}

TEST_F(MainProgramTest, FirstChoiceRunsThePackageIntoTheLogAndQuitDeletesExactlyItsFiles) {
  touch(dir / "keep.tmp");
  touch(dir / "notes.TMP");
  install_package(
      "echo \"args: $*\"\n"
      "for f in pform.tmp iform.tmp cform.tmp dform.tmp tform.tmp F104092.TMP SCHEDA92.TMP SCHEDB92.TMP "
      "schedd92.tmp; do echo x > $f; echo \"extracting: $f\"; done\n");
  con.push_code('i');  // Income: the first-time start-up runs
  con.push_code('n');  // no existing data file
  con.push_code('x');  // no filing status yet: a key, and Personal Information opens
  leave_editor_at(100);
  con.push_code_at(100, 'q');  // back at the menu: Quit
  con.push_code_at(100, 'n');  // do not save
  run();
  // The package ran with its own name, the password and -o.
  EXPECT_NE(program->main.dispatch_count, 0);
  EXPECT_EQ(program->main.existing_file_answer, 'n');
  for (const char* name : {"fscorao.tmp", "pform.tmp", "F104092.TMP", "schedd92.tmp"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "keep.tmp"));
  EXPECT_TRUE(fs::exists(dir / "notes.TMP"));
}

TEST_F(MainProgramTest, PackageOutputGoesToTheStartupLog) {
  install_package("echo \"args: $*\"\necho oops >&2\n");
  con.push_code('p');
  con.set_idle_limit(3);
  run();  // stops at the question for an existing data file
  std::ifstream log(dir / "fscorao.tmp");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "args: -sQMRD -o\noops\n");
  EXPECT_EQ(con.text_at(24, 17, 48), " Do want to use an existing data file? (Y/N):   ");
  // The answer position is window column 61: screen column 63.
  EXPECT_EQ(con.screen().cursor_screen_col(), 63);
  EXPECT_TRUE(con.screen().cursor_visible());
}

TEST_F(MainProgramTest, PackageThatCannotStartShowsTheReasonAndEnds) {
  con.push_code('f');
  run();
  EXPECT_EQ(con.text_at(24, 4, 74).find(" *** No such file or directory *** ") != std::string::npos, true)
      << con.text_at(24, 1, 80);
  EXPECT_GE(con.now_ms(), 2000u);
  EXPECT_TRUE(con.restored() || con.screen().cursor_visible());
  EXPECT_FALSE(fs::exists(dir / "fscorao.tmp"));
}

TEST_F(MainProgramTest, MenuOpensOnItsFirstItemAgainAfterAChoice) {
  install_package("exit 0\n");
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

// A package that delivers real section definition files.
std::string package_with_definitions() {
  std::string body;
  for (const char* name : {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"})
    body += std::string("cp '") + FISCORA_SOURCE_DIR + "/data/" + name + "' .\n";
  return body;
}

TEST_F(MainProgramTest, ReadingAFileAtStartThenQuitSavesUnderTheSameNameWhenNoNewOneIsWanted) {
  install_package(package_with_definitions());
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

TEST_F(MainProgramTest, DecliningBothQuestionsSavesNothing) {
  install_package(package_with_definitions());
  con.push_code('t');
  con.push_code('n');
  con.push_code('x');  // no filing status: a key, and Personal Information opens
  leave_editor_at(5000);
  con.push_code_at(5000, 'q');
  con.push_code_at(5000, 'n');
  run();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"form.pak"});
}

TEST_F(MainProgramTest, EscapeAtEitherSaveQuestionGoesBackToTheMenu) {
  for (const bool file_read : {false, true}) {
    SCOPED_TRACE(file_read ? "after a file was read" : "without a file");
    fs::current_path(previous);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    program = std::make_unique<Program>(con);
    install_package(package_with_definitions());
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
    EXPECT_TRUE(fs::exists(dir / "pform.tmp"));  // nothing deleted
    std::ifstream kept(dir / "mine.dat");
    const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");  // nothing saved
  }
}

TEST_F(MainProgramTest, TerminationAfterStartupWritesTheEntriesToARecoveryFile) {
  install_package(package_with_definitions());
  con.push_code('p');
  con.push_code('n');
  con.set_idle_limit(3);
  run();  // stops in the Personal Information editor
  store::set_value(program->store, 0, 0, 0, 0, 0, "Bea");
  on_termination(*program, 1);
  EXPECT_TRUE(fs::exists(dir / "fiscora-recovered.dat"));
  EXPECT_FALSE(fs::exists(dir / "pform.tmp"));
  EXPECT_FALSE(fs::exists(dir / "fscorao.tmp"));
}

TEST_F(MainProgramTest, FormsWithoutAFilingStatusSendTheUserToPersonalInformation) {
  install_package(package_with_definitions());
  con.push_code('f');
  con.push_code('n');
  con.push_code_later('x');  // the key that ends the entry check's message
  con.set_idle_limit(3);
  run();
  EXPECT_EQ(program->main.current_selection, 0);
  // Personal Information's tab bar and its first page are on screen.
  EXPECT_NE(con.text_at(1, 1, 80).find(" Label "), std::string::npos) << con.text_at(1, 1, 80);
}

TEST(UnpackedFiles, OnlyTheRunsOwnFilesGoWhateverTheirCase) {
  const fs::path dir = fs::temp_directory_path() / ("fiscora-unpacked-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"FSCORAO.TMP", "Pform.tmp", "f104092.tmp", "scheda92.TMP", "keep.tmp", "other.dat"})
    std::ofstream(dir / name) << "x";
  fs::create_directory(dir / "iform.tmp");  // a directory of that name is not a file to delete
  EXPECT_EQ(delete_unpacked_files(dir.string()), 4);
  EXPECT_TRUE(fs::exists(dir / "keep.tmp"));
  EXPECT_TRUE(fs::exists(dir / "other.dat"));
  EXPECT_TRUE(fs::is_directory(dir / "iform.tmp"));
  EXPECT_FALSE(fs::exists(dir / "Pform.tmp"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fiscora::app

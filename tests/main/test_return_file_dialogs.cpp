#include "main/return_file_dialogs.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "main/entered_name.h"
#include "main/file_problem_text.h"
#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "store/return_file_format.h"
#include "../store/store_test_util.h"

namespace fiscora::app {
namespace {

using platform::MemoryConsole;
using platform::ScriptExhausted;
using store::FieldStore;
using store::FileProblem;
using store::ReturnFileState;
using store::set_value;
using store::value_view;
using store::write_return_data;
using store::testing::define_page;
using store::testing::directory_entries;
using store::testing::file_bytes;
using store::testing::write_bytes;

const std::string kFileText =
    "FSCORA92\r\n"
    "  0  0\r\n"
    "  0  0  0 Ann\r\n"
    "   note\r\n"
    "^\r\n";

// The message line is screen row 24; texts are centred on the 76 columns
// of the standard window, which starts in screen column 3.
std::string shown_message(const MemoryConsole& console, std::string_view text) {
  const int col = 2 + (76 - static_cast<int>(text.size())) / 2 + 1;
  return console.text_at(24, col, static_cast<int>(text.size()));
}

// Scripted keys in batches that arrive one after the other, so that the
// name prompt, which drops what was typed before it appeared, sees them.
class Keys {
 public:
  explicit Keys(MemoryConsole& console) : console_(console) {}
  Keys& type(const std::string& text) {
    console_.type_at(next(), text);
    return *this;
  }
  Keys& code(int code) {
    console_.push_code_at(next(), code);
    return *this;
  }

 private:
  uint64_t next() { return at_ = std::max(at_, console_.now_ms()) + 1000; }
  MemoryConsole& console_;
  uint64_t at_ = 0;
};

// A console of its own with the standard window set, for one dialog run.
struct DialogScreen {
  DialogScreen() { screen::set_standard_window(tk); }
  MemoryConsole console;
  screen::Toolkit tk{console};
  Keys keys{console};
};

class ReturnFile : public store::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    define_page(store, 0, 0, {10, 10});
    screen::set_standard_window(tk);
  }

  int read() { return read_return_data_file(tk, store, state, answer); }
  int save(bool ask) { return save_return_data_file(tk, store, state, ask); }
  // Reads "ret.dat", enters a second value and returns the text a save of
  // the store then writes.
  std::string read_and_add_a_value() {
    write_bytes("ret.dat", kFileText);
    keys.type("ret\r");
    EXPECT_EQ(read(), 0);
    set_value(store, 0, 0, 0, 0, 1, "Lee");
    std::string text;
    write_return_data(store, text);
    return text;
  }
  // Runs `step` until it waits for a key the script does not hold.
  void run_until_waiting(const std::function<void()>& step) { EXPECT_THROW(step(), ScriptExhausted); }
  void set_name(const char* name) {
    state.file_name.fill('\0');
    std::strcpy(state.file_name.data(), name);
  }

  MemoryConsole console;
  Keys keys{console};
  screen::Toolkit tk{console};
  FieldStore store;
  ReturnFileState state;
  char answer = 'y';
};

TEST_F(ReturnFile, NamePromptStandsOnRedInRow24) {
  run_until_waiting([&] { read(); });
  EXPECT_EQ(console.text_at(24, 10, static_cast<int>(kNamePrompt.size())), kNamePrompt);
  EXPECT_EQ(console.screen().at(24, 12).fg, 15);
  EXPECT_EQ(console.screen().at(24, 12).bg, 4);
  EXPECT_EQ(console.screen().at(24, 74).bg, 4);
}

TEST_F(ReturnFile, ReadTakesTheValuesAndWritesTheBackup) {
  write_bytes("ret.dat", kFileText);
  keys.type("ret\r");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(answer, 'y');
  EXPECT_STREQ(state.file_name.data(), "ret.dat");
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_EQ(file_bytes("ret.bak"), "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
  EXPECT_EQ(shown_message(console, kReadingMessage), kReadingMessage);
  EXPECT_EQ(console.disk_reads(), 0);
}

// Names that do not lead to a file of ours: the read error dialog, which
// ignores other keys, and Enter proceeds without a file.
TEST_F(ReturnFile, ReadErrorDialogForEveryNameThatCannotBeRead) {
  write_bytes("foreign.dat", "not ours\r\n");
  std::filesystem::create_directory("dir.dat");
  const std::string long_name(32, 'n');
  write_bytes(long_name.substr(0, 31) + ".dat", kFileText);  // what a cut name would open
  ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
  const std::string cannot_read = " Cannot read: %s. <A> to try again <ENTER> to proceed ";
  const auto reason = [&](const char* phrase) {
    return cannot_read.substr(0, 14) + phrase + cannot_read.substr(16);
  };
  struct Case {
    const char* what;
    std::function<void(Keys&)> keys;
    std::string text;
  } cases[] = {
      {"missing file", [](Keys& c) { c.type("nosuch\r"); }, std::string(kReadErrorMessage)},
      {"no signature", [](Keys& c) { c.type("foreign\r"); }, std::string(kReadErrorMessage)},
      {"a directory", [](Keys& c) { c.type("dir\r"); }, reason("is a directory")},
      {"a FIFO", [](Keys& c) { c.type("fifo\r"); }, reason("not a plain file")},
      {"a directory on the way is a file", [](Keys& c) { c.type("foreign.dat/x\r"); }, reason("no such directory")},
      {"over 1 MiB", [](Keys& c) { c.type("large\r"); }, reason("over 1 MiB")},
      {"Escape", [](Keys& c) { c.code(27); }, std::string(kReadErrorMessage)},
      {"empty name", [](Keys& c) { c.type("\r"); }, std::string(kReadErrorMessage)},
      {"name too long", [&](Keys& c) { c.type(long_name + "\r"); }, std::string(kReadErrorMessage)},
      // Read permission does not stop the superuser: the text is checked for other users.
      {"unreadable", [](Keys& c) { c.type(geteuid() == 0 ? "nosuch\r" : "locked\r"); },
       geteuid() == 0 ? std::string(kReadErrorMessage) : reason("permission denied")},
  };
  write_bytes("large.dat", "FSCORA92\r\n" + std::string(store::kMaxReturnFileBytes, 'x'));
  write_bytes("locked.dat", kFileText);
  ASSERT_EQ(chmod("locked.dat", 0), 0);
  const auto entries = directory_entries(".");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      DialogScreen waiting;
      c.keys(waiting.keys);
      char a = 'y';
      EXPECT_THROW(read_return_data_file(waiting.tk, store, state, a), ScriptExhausted);
      EXPECT_EQ(shown_message(waiting.console, c.text), c.text);
      const int col = 2 + (76 - static_cast<int>(c.text.size())) / 2 + 1;
      EXPECT_EQ(waiting.console.screen().at(24, col).fg, 15);
      EXPECT_EQ(waiting.console.screen().at(24, col).bg, 4);
    }
    DialogScreen full;
    c.keys(full.keys);
    full.keys.type("xq\r");
    char a = 'y';
    EXPECT_EQ(read_return_data_file(full.tk, store, state, a), -1);
    EXPECT_EQ(a, 'n');
    EXPECT_FALSE(full.console.keys_left());
    EXPECT_EQ(full.console.text_at(24, 4, 74), std::string(74, ' '));
    EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "");
    EXPECT_EQ(directory_entries("."), entries);  // no backup, nothing created
  }
}

// A name from the command line is read without the prompt; ".dat" is added
// only to a name without an extension, and the backup takes the place of
// the extension.
TEST_F(ReturnFile, NamedFileIsReadWithoutAskingAndKeepsItsOwnExtension) {
  std::filesystem::create_directory("sub.d");
  struct Case {
    const char* named;
    const char* file;    // the file read, and the current name afterwards
    const char* backup;  // "" for none
  } cases[] = {
      {"ret", "ret.dat", "ret.bak"},
      {"ret.dat", "ret.dat", "ret.bak"},
      {"ret.txt", "ret.txt", "ret.bak"},
      {"r.x", "r.x", "r.bak"},
      {"sub.d/ret", "sub.d/ret.dat", "sub.d/ret.bak"},
      {"old.bak", "old.bak", ""},  // never the backup over the file being read
      {".ret", ".ret.dat", ".ret.bak"},  // a leading dot is no extension
      {"sub.d/.ret", "sub.d/.ret.dat", "sub.d/.ret.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    write_bytes(c.file, kFileText);
    MemoryConsole quiet;  // no keys at all: nothing may be asked
    screen::Toolkit qtk{quiet};
    screen::set_standard_window(qtk);
    FieldStore fresh;
    define_page(fresh, 0, 0, {10, 10});
    char a = 'y';
    EXPECT_EQ(read_return_data_file(qtk, fresh, state, a, c.named), 0);
    EXPECT_EQ(a, 'y');
    EXPECT_STREQ(state.file_name.data(), c.file);
    EXPECT_EQ(value_view(fresh, 0, 0, 0, 0, 0), "Ann");
    if (c.backup[0] != '\0') {
      EXPECT_EQ(file_bytes(c.backup), "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
      std::filesystem::remove(c.backup);
    }
    EXPECT_EQ(file_bytes(c.file), kFileText);
    std::filesystem::remove(c.file);
  }
}

TEST_F(ReturnFile, NamedFileThatCannotBeReadGivesTheDialogThenThePrompt) {
  write_bytes("ret.dat", kFileText);
  keys.type("a");  // try again: now the name is asked for
  keys.type("ret\r");
  EXPECT_EQ(read_return_data_file(tk, store, state, answer, "nosuch"), 0);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");

  MemoryConsole proceed;
  screen::Toolkit ptk{proceed};
  screen::set_standard_window(ptk);
  Keys(proceed).type("\r");
  char a = 'y';
  EXPECT_EQ(read_return_data_file(ptk, store, state, a, "nosuch.dat"), -1);
  EXPECT_EQ(a, 'n');
  EXPECT_FALSE(std::filesystem::exists("nosuch.bak"));
}

// A path on the command line longer than the file name buffer takes (an
// absolute one soon is) is not called missing: the dialog gives the reason,
// unless the path is short enough relative to the working directory or as
// "~/..." under the home directory.
TEST_F(ReturnFile, ALongNamedPathIsSaidShortlyOrRefusedAsTooLong) {
  std::filesystem::create_directories("a-directory-with-a-long-name");
  const std::string named = "a-directory-with-a-long-name/ret.dat";  // 36 characters
  write_bytes(named, kFileText);
  const auto entries = directory_entries("a-directory-with-a-long-name");
  {
    DialogScreen waiting;
    char a = 'y';
    EXPECT_THROW(read_return_data_file(waiting.tk, store, state, a, named.c_str()), ScriptExhausted);
    const std::string text = " Cannot read: name too long. <A> to try again <ENTER> to proceed ";
    EXPECT_EQ(shown_message(waiting.console, text), text);
  }
  keys.type("\r");
  EXPECT_EQ(read_return_data_file(tk, store, state, answer, named.c_str()), -1);
  EXPECT_EQ(answer, 'n');
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "");
  EXPECT_EQ(directory_entries("a-directory-with-a-long-name"), entries);

  // The same file by its whole path under a long home directory, as the
  // shell spells out ~/ret.dat: read as "~/ret.dat".
  const std::string home = std::filesystem::current_path().string() + "/a-directory-with-a-long-name";
  const std::string whole = home + "/ret.dat";
  ASSERT_GT(whole.size(), 35u);
  const char* old_home = std::getenv("HOME");
  const std::string kept = old_home != nullptr ? old_home : "";
  ::setenv("HOME", home.c_str(), 1);
  MemoryConsole quiet;  // nothing may be asked
  screen::Toolkit qtk{quiet};
  screen::set_standard_window(qtk);
  char a = 'y';
  EXPECT_EQ(read_return_data_file(qtk, store, state, a, whole.c_str()), 0);
  EXPECT_STREQ(state.file_name.data(), "~/ret.dat");
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
  if (old_home != nullptr) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST_F(ReturnFile, NameOf31CharactersStillFits) {
  const std::string name(31, 'n');
  write_bytes(name + ".dat", kFileText);
  keys.type(name + "\r");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(std::string(state.file_name.data()), name + ".dat");
}

TEST_F(ReturnFile, TryAgainAsksForAnotherName) {
  write_bytes("ret.dat", kFileText);
  keys.type("nosuch\ra");
  keys.type("nosuch\rA");
  keys.type("ret\r");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
}

TEST_F(ReturnFile, DriveNotReadyWaitsForAKeyAndEscapeAsksForTheName) {
  console.set_disk_status(0x80);
  keys.type("b:ret\r");
  run_until_waiting([&] { read(); });
  const std::string message = " **** Drive B not ready. Insert proper disk and press a key **** ";
  EXPECT_EQ(shown_message(console, message), message);
  EXPECT_EQ(console.disk_reads(), 3);

  MemoryConsole drive_b;
  drive_b.set_disk_status(0x80);
  screen::Toolkit btk{drive_b};
  screen::set_standard_window(btk);
  write_bytes("ret.dat", kFileText);
  Keys(drive_b).type("b:ret\rq").code(315).code(27).type("ret\r");  // a function key is one key
  EXPECT_EQ(read_return_data_file(btk, store, state, answer), 0);
  EXPECT_EQ(drive_b.disk_reads(), 9);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
}

TEST_F(ReturnFile, OnlyAOneLetterDriveBeforeTheColonIsChecked) {
  struct Case {
    const char* name;
    int disk_reads;
  } cases[] = {{"a:x", 3}, {"B:x", 3}, {"c:x", 0}, {"x", 0}, {"ab:x", 0}, {"x:a", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(std::string(c.name) + ".dat", kFileText);  // a ready drive letter is part of an ordinary name
    DialogScreen drive;
    drive.keys.type(std::string(c.name) + "\r");
    EXPECT_EQ(read_return_data_file(drive.tk, store, state, answer), 0);
    EXPECT_EQ(drive.console.disk_reads(), c.disk_reads);
  }
}

TEST_F(ReturnFile, SaveAsksForTheNameOrWritesBackToTheFileRead) {
  const std::string expected = read_and_add_a_value();

  EXPECT_EQ(save(false), 0);
  EXPECT_EQ(file_bytes("ret.dat"), expected);
  EXPECT_EQ(file_bytes("ret.bak"), "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
  EXPECT_EQ(shown_message(console, kSavingMessage), kSavingMessage);

  keys.type("other\r");
  EXPECT_EQ(save(true), 0);
  EXPECT_EQ(file_bytes("other.dat"), expected);
  EXPECT_STREQ(state.file_name.data(), "other.dat");
  EXPECT_FALSE(console.keys_left());
}

TEST_F(ReturnFile, SaveErrorDialogForNamesThatCannotBeWritten) {
  std::filesystem::create_directory("dir.dat");
  ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
  struct Case {
    const char* what;
    std::function<void(Keys&)> keys;
    std::string text;
  } cases[] = {
      {"directory missing", [](Keys& c) { c.type("missing/out\r"); },
       " Cannot save: no such directory. <A> try again <ENTER> proceed without save "},
      {"a directory in place of the file", [](Keys& c) { c.type("dir\r"); },
       " Cannot save: is a directory. <A> try again <ENTER> proceed without save "},
      {"a FIFO in place of the file", [](Keys& c) { c.type("fifo\r"); },
       " Cannot save: not a plain file. <A> try again <ENTER> proceed without save "},
      {"Escape", [](Keys& c) { c.code(27); }, std::string(kSaveErrorMessage)},
      {"empty name", [](Keys& c) { c.type("\r"); }, std::string(kSaveErrorMessage)},
      {"name too long", [](Keys& c) { c.type(std::string(32, 'n') + "\r"); }, std::string(kSaveErrorMessage)},
  };
  const auto entries = directory_entries(".");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      DialogScreen waiting;
      c.keys(waiting.keys);
      EXPECT_THROW(save_return_data_file(waiting.tk, store, state, true), ScriptExhausted);
      EXPECT_EQ(shown_message(waiting.console, c.text), c.text);
    }
    DialogScreen full;
    c.keys(full.keys);
    full.keys.type("x\r");
    EXPECT_EQ(save_return_data_file(full.tk, store, state, true), -1);
    EXPECT_FALSE(full.console.keys_left());
    EXPECT_EQ(directory_entries("."), entries);
  }
}

// A return file and its backup that are symbolic links stay links: reading
// writes the backup's target, saving replaces the return file's target.
TEST_F(ReturnFile, LinkedReturnFileAndBackupStayLinks) {
  std::filesystem::create_directory("kept");
  write_bytes("kept/ret.dat", kFileText);
  write_bytes("kept/ret.bak", "older backup");
  std::filesystem::create_symlink("kept/ret.dat", "ret.dat");
  std::filesystem::create_symlink("kept/ret.bak", "ret.bak");
  keys.type("ret\r");
  ASSERT_EQ(read(), 0);
  set_value(store, 0, 0, 0, 0, 1, "Lee");
  ASSERT_EQ(save(false), 0);
  std::string expected;
  write_return_data(store, expected);
  EXPECT_TRUE(std::filesystem::is_symlink("ret.dat"));
  EXPECT_TRUE(std::filesystem::is_symlink("ret.bak"));
  EXPECT_EQ(file_bytes("kept/ret.dat"), expected);
  EXPECT_EQ(file_bytes("kept/ret.bak"), "FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n^\r\n");
  EXPECT_EQ(directory_entries("kept"), (std::set<std::string>{"ret.dat", "ret.bak"}));
}

TEST_F(ReturnFile, SaveTryAgainKeepsTheAskForNameSetting) {
  keys.type("missing/out\ra");
  keys.type("out\r");
  EXPECT_EQ(save(true), 0);
  EXPECT_TRUE(std::filesystem::exists("out.dat"));

  set_name("missing/out.dat");
  keys.type("a");  // the same name again, then the dialog once more
  run_until_waiting([&] { save(false); });
  const std::string missing = " Cannot save: no such directory. <A> try again <ENTER> proceed without save ";
  EXPECT_EQ(shown_message(console, missing), missing);
}

// The questions before a file is replaced. 'n' and Escape lead back to the
// name prompt (with the old file untouched); 'y' replaces.
TEST_F(ReturnFile, SavingOverAFileThatIsNotTheRunsAsksFirst) {
  set_value(store, 0, 0, 0, 0, 0, "Lee");
  std::string expected;
  write_return_data(store, expected);
  struct Case {
    const char* what;
    std::function<void(Keys&)> answer;
    bool replaced;
  } cases[] = {
      {"n", [](Keys& k) { k.type("n"); }, false},
      {"N", [](Keys& k) { k.type("N"); }, false},
      {"Escape", [](Keys& k) { k.code(27); }, false},
      {"y", [](Keys& k) { k.type("y"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes("other.dat", "someone's file");
    {
      DialogScreen waiting;
      waiting.keys.type("other\r");
      ReturnFileState fresh;
      EXPECT_THROW(save_return_data_file(waiting.tk, store, fresh, true), ScriptExhausted);
      EXPECT_EQ(shown_message(waiting.console, kExistsQuestion), kExistsQuestion);
    }
    DialogScreen full;
    full.keys.type("other\r");
    c.answer(full.keys);
    ReturnFileState fresh;
    if (c.replaced) {
      EXPECT_EQ(save_return_data_file(full.tk, store, fresh, true), 0);
      EXPECT_EQ(file_bytes("other.dat"), expected);
    } else {
      EXPECT_THROW(save_return_data_file(full.tk, store, fresh, true), ScriptExhausted);
      EXPECT_EQ(full.console.text_at(24, 10, static_cast<int>(kNamePrompt.size())), kNamePrompt);
      EXPECT_EQ(file_bytes("other.dat"), "someone's file");
    }
    EXPECT_FALSE(std::filesystem::exists("other.bak"));
  }
}

// Writing back to the file that was read asks only when someone changed it
// since; 'n' asks for a name even though saving back asks for none.
TEST_F(ReturnFile, SavingBackOverAChangedFileAsksFirst) {
  const std::string expected = read_and_add_a_value();
  const std::string theirs = "FSCORA92\r\n  0  0\r\n  0  0  0 Bob\r\n^\r\n";
  write_bytes("ret.dat", theirs);

  DialogScreen asking;
  EXPECT_THROW(save_return_data_file(asking.tk, store, state, false), ScriptExhausted);
  EXPECT_EQ(shown_message(asking.console, kChangedQuestion), kChangedQuestion);

  keys.type("n");
  run_until_waiting([&] { save(false); });
  EXPECT_EQ(console.text_at(24, 10, static_cast<int>(kNamePrompt.size())), kNamePrompt);
  EXPECT_EQ(file_bytes("ret.dat"), theirs);

  DialogScreen yes;
  yes.keys.type("y");
  EXPECT_EQ(save_return_data_file(yes.tk, store, state, false), 0);
  EXPECT_EQ(file_bytes("ret.dat"), expected);

  // Saved: the same file again asks nothing.
  DialogScreen again;
  EXPECT_EQ(save_return_data_file(again.tk, store, state, false), 0);
  EXPECT_FALSE(again.console.keys_left());
}

// A file that another run holds open: the question first, then 'y' reads,
// 'n' or Escape asks for another name and reads nothing.
TEST_F(ReturnFile, ReadingAFileAnotherRunHoldsAsksFirst) {
  write_bytes("ret.dat", kFileText);
  ReturnFileState other_run;
  {
    store::FieldStore other_store;
    define_page(other_store, 0, 0, {10, 10});
    store::OpenedReturnFile opened;
    ASSERT_EQ(store::open_return_file("ret.dat", opened), FileProblem::kNone);
    store::take_return_file(other_store, other_run, opened, "ret.bak");
  }
  {
    DialogScreen asking;
    asking.keys.type("ret\r");
    char a = 'y';
    EXPECT_THROW(read_return_data_file(asking.tk, store, state, a), ScriptExhausted);
    EXPECT_EQ(shown_message(asking.console, kOpenElsewhereQuestion), kOpenElsewhereQuestion);
  }
  for (const int no_answer : {int{'n'}, 27}) {
    SCOPED_TRACE(no_answer);
    DialogScreen no;
    no.keys.type("ret\r").code(no_answer);
    char a = 'y';
    EXPECT_THROW(read_return_data_file(no.tk, store, state, a), ScriptExhausted);
    EXPECT_EQ(no.console.text_at(24, 10, static_cast<int>(kNamePrompt.size())), kNamePrompt);
    EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "");
  }
  keys.type("ret\r").type("y");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_EQ(shown_message(console, kReadingMessage), kReadingMessage);
}

// Every failure text fits the message line, and only the name and the
// foreign-file cases keep the dialogs' own texts.
TEST(FileProblemText, EveryTextFitsTheMessageLine) {
  for (int p = 0; p <= static_cast<int>(FileProblem::kOther); ++p) {
    const auto problem = static_cast<FileProblem>(p);
    SCOPED_TRACE(p);
    EXPECT_LE(problem_phrase(problem).size(), kMostReasonChars);
    EXPECT_LE(read_error_text(problem).size(), 76u);
    EXPECT_LE(save_error_text(problem).size(), 76u);
  }
  EXPECT_EQ(read_error_text(FileProblem::kNotOurs), kReadErrorMessage);
  EXPECT_EQ(read_error_text(FileProblem::kTooManyLines),
            " Cannot read: over 2,000 lines. <A> to try again <ENTER> to proceed ");
  EXPECT_EQ(save_error_text(FileProblem::kDiskFull),
            " Cannot save: disk full. <A> try again <ENTER> proceed without save ");
}

TEST(EnteredName, OnlyALeadingTildeSlashMeansHome) {
  struct Case {
    const char* name;
    const char* home;
    const char* path;
  } cases[] = {
      {"~/ret.dat", "/home/ann", "/home/ann/ret.dat"},
      {"~/ret.dat", "/home/ann/", "/home/ann/ret.dat"},
      {"~/ret.dat", "/", "/ret.dat"},
      {"~/ret.dat", nullptr, "~/ret.dat"},
      {"~/ret.dat", "", "~/ret.dat"},
      {"~ann/ret.dat", "/home/ann", "~ann/ret.dat"},
      {"a/~/ret.dat", "/home/ann", "a/~/ret.dat"},
      {"$HOME/ret.dat", "/home/ann", "$HOME/ret.dat"},
      {"~.dat", "/home/ann", "~.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_of_entered_name(c.name, c.home), c.path);
  }
}

// A long path from the command line said shortly: under the working
// directory relative to it, under the home directory as "~/...", the
// shorter of the two; otherwise as it stands.
TEST(EnteredName, ALongPathIsSaidRelativeToTheWorkingOrTheHomeDirectory) {
  struct Case {
    const char* path;
    const char* home;
    const char* cwd;
    const char* name;
  } cases[] = {
      {"/home/firstname.lastname/mine.dat", "/home/firstname.lastname", "/tmp", "~/mine.dat"},
      {"/home/firstname.lastname/mine.dat", "/home/firstname.lastname/", nullptr, "~/mine.dat"},
      {"/home/ann/taxes/1992/mine.dat", "/home/ann", "/home/ann/taxes", "1992/mine.dat"},
      {"/home/ann/taxes/mine.dat", "/home/ann", "/home/ann", "taxes/mine.dat"},
      {"/home/annex/mine.dat", "/home/ann", "/home/an", "/home/annex/mine.dat"},
      {"/home/ann/mine.dat", "/", "/", "/home/ann/mine.dat"},
      {"/home/ann/mine.dat", nullptr, nullptr, "/home/ann/mine.dat"},
      {"/home/ann/mine.dat", "", "", "/home/ann/mine.dat"},
      {"/home/ann/", "/home/ann", "/tmp", "/home/ann/"},  // nothing after the directory
      {"../x/mine.dat", "/home/ann", "/home/ann", "../x/mine.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shorter_name_of(c.path, c.home, c.cwd), c.name);
  }
}

// "~/" at the name prompt reads and saves in $HOME.
TEST_F(ReturnFile, TildeSlashAtTheNamePromptIsTheHomeDirectory) {
  std::filesystem::create_directory("home");
  const std::string home = dir_ + "/home";
  const char* old_home = std::getenv("HOME");
  const std::string kept = old_home != nullptr ? old_home : "";
  ::setenv("HOME", home.c_str(), 1);
  write_bytes("home/ret.dat", kFileText);
  keys.type("~/ret\r");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_TRUE(std::filesystem::exists("home/ret.bak"));
  keys.type("~/out\r");
  EXPECT_EQ(save(true), 0);
  EXPECT_TRUE(std::filesystem::exists("home/out.dat"));
  EXPECT_STREQ(state.file_name.data(), "~/out.dat");
  if (old_home != nullptr) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_FALSE(std::filesystem::exists("~"));
}

// A save that fails on the way leaves the earlier file as it was. Run in a
// child process: a file size limit and a changed user stay there.
class FailingSave : public ReturnFile {
 protected:
  static constexpr int kSkip = 77;

  // Exit status of a child that saves as "old" with `prepare` applied:
  // 0 when the save error dialog showed and Enter gave up the save.
  int child_save(const std::string& text, const std::function<int()>& prepare) {
    for (int f = 0; f < 30 && f < 2; ++f) set_value(store, 0, 0, 0, 0, f, std::string(10, 'v'));
    const pid_t pid = fork();
    if (pid == 0) {
      if (const int status = prepare(); status != 0) _exit(status);
      DialogScreen waiting;
      waiting.keys.type("old\r").type("y").type("x");
      try {
        save_return_data_file(waiting.tk, store, state, true);
        _exit(2);
      } catch (const ScriptExhausted&) {
      }
      if (shown_message(waiting.console, text) != text) _exit(3);
      DialogScreen full;
      full.keys.type("old\r").type("y").type("a").type("old\r").type("y").type("\r");
      _exit(save_return_data_file(full.tk, store, state, true) == -1 && !full.console.keys_left() ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
};

const std::string kOldFile = "FSCORA92\r\n  0  0\r\n  0  0  0 earlier\r\n^\r\n";

// Saving as an unprivileged user: neither a directory that refuses writing
// nor a write-protected file lets the save replace the file. Replacing by
// renaming needs only the directory's permission, so the file in a
// directory everyone may write must still be refused, as opening it for
// writing would be.
TEST_F(FailingSave, RefusedByThePermissionsOfTheDirectoryOrTheFile) {
  struct Case {
    mode_t file;
    mode_t directory;
  };
  for (const Case c : {Case{0644, 0555}, Case{0444, 0777}}) {
    char what[48];
    std::snprintf(what, sizeof what, "file mode %04o, directory mode %04o", c.file, c.directory);
    SCOPED_TRACE(what);
    chmod(dir_.c_str(), 0755);
    write_bytes("old.dat", kOldFile);
    chmod("old.dat", c.file);
    chmod(dir_.c_str(), c.directory);
    const auto entries = directory_entries(".");
    const int status = child_save(save_error_text(FileProblem::kPermission), [] {
      // Permission bits do not stop the superuser: save as another user.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return kSkip;
      return 0;
    });
    if (status == kSkip) GTEST_SKIP() << "cannot change to an unprivileged user";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(file_bytes("old.dat"), kOldFile);
    EXPECT_EQ(directory_entries("."), entries);
  }
}

TEST_F(FailingSave, FileSizeLimitReachedWhileWriting) {
  write_bytes("old.dat", kOldFile);
  const auto entries = directory_entries(".");
  std::string text;
  write_return_data(store, text);
  const int status = child_save(save_error_text(FileProblem::kSizeLimit), [] {
    const rlimit limit{24, 24};  // room for less than the new text
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 5;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_bytes("old.dat"), kOldFile);
  EXPECT_EQ(directory_entries("."), entries);
}

}  // namespace
}  // namespace fiscora::app

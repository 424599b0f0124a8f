/*
 * Plays scripted input to a program against a simulated clock and collects what it prints.
 * Scheduled keys and wheel turns wait in their own queues until take_arrived finds them due; the
 * key and wheel calls run it first, so they see what has arrived by the current time. Polling for
 * a key moves the clock by 10 ms when none is waiting, while a blocking read jumps straight to the
 * next scheduled key. Print jobs open on the first write and get their name and outcome when they
 * end.
 */
#include "platform/memory_console.h"

#include <algorithm>


namespace fiscora::platform {

MemoryConsole::MemoryConsole() = default;

void MemoryConsole::push_code(int code) {
  if (code == 552) {
    keys_.push_menu_key();
    return;
  }
  keys_.push(keypress_for_code(code));
}

void MemoryConsole::type(const std::string& text) {
  for (char ch : text) keys_.push(KeyPress{0, static_cast<uint8_t>(ch), 0});
}

void MemoryConsole::push_mouse_cell(int col, int row, int buttons) {
  mouse_script_.push_back(MouseRaw{(col - 1) * 8, (row - 1) * 8, buttons});
}

void MemoryConsole::type_at(uint64_t ms, const std::string& text) {
  // The cast keeps bytes of 128 and above positive; a negative code would come out of
  // keypress_for_code as an empty key.
  for (char ch : text) scheduled_.push_back(Scheduled{ms, static_cast<unsigned char>(ch)});
}

void MemoryConsole::push_code_at(uint64_t ms, int code) { scheduled_.push_back(Scheduled{ms, code}); }

// Only the front of each queue is tested, so entries must be scheduled in time order: one due at 5
// ms queued behind one due at 50 ms arrives at 50.
void MemoryConsole::take_arrived() {
  while (!scheduled_wheel_.empty() && scheduled_wheel_.front().at_ms <= clock_ms_) {
    wheel_ += scheduled_wheel_.front().code;
    scheduled_wheel_.pop_front();
  }
  while (!scheduled_.empty() && scheduled_.front().at_ms <= clock_ms_) {
    push_code(scheduled_.front().code);
    scheduled_.pop_front();
  }
}

void MemoryConsole::discard_input(bool keep_pushed_back) {
  // Keys already due are queued first so that the discard drops them too; otherwise they would
  // turn up at the next read.
  take_arrived();
  keys_.discard(keep_pushed_back);
}

std::string MemoryConsole::text_at(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length; ++c) text.push_back(static_cast<char>(screen_.at(row, c).ch));
  return text;
}

int MemoryConsole::set_video_mode(VideoMode mode) {
  mode_ = mode;
  return mode == VideoMode::kColour80x25 ? rows_for_mode_ : kScreenRows;
}

void MemoryConsole::idle_poll() {
  clock_ms_ += 10;
  if (++idle_polls_ > idle_limit_) throw ScriptExhausted();
}

bool MemoryConsole::key_waiting() {
  take_arrived();
  const bool waiting = keys_.key_waiting();
  if (waiting) {
    idle_polls_ = 0;
  } else if (keys_.empty() && mouse_script_.empty() && scheduled_.empty() && scheduled_wheel_.empty()) {
    idle_poll();
  } else {
    // Input is still scripted, so this poll does not count towards the idle limit, but time must
    // pass for scheduled keys to come due.
    clock_ms_ += 10;  // the terminal's short wait for input
  }
  return waiting;
}

bool MemoryConsole::key_ready() {
  // A look that does not wait: the clock stays, and it is no idle poll.
  take_arrived();
  return keys_.key_waiting();
}

KeyPress MemoryConsole::read_key() {
  take_arrived();
  return keys_.read_key();
}

uint16_t MemoryConsole::shift_state() {
  take_arrived();
  const uint16_t word = keys_.shift_state();
  if (word == kMenuKeyShiftWord) idle_polls_ = 0;
  return word;
}

void MemoryConsole::settle_mouse() {
  if (!mouse_script_.empty()) {
    mouse_ = mouse_script_.back();
    mouse_.y = std::min(mouse_.y, vertical_max_);
    mouse_script_.clear();
  }
  wheel_ = 0;
}

int MemoryConsole::read_char() {
  for (;;) {
    take_arrived();
    if (auto ch = keys_.read_char()) {
      idle_polls_ = 0;
      settle_mouse();
      return *ch;
    }
    if (scheduled_.empty()) throw ScriptExhausted();
    // With the clock at 0 and a key due at 50, the clock becomes 50 and the next pass delivers it.
    // A menu-key press is dropped by the queue's read, and the loop goes on to later input.
    clock_ms_ = std::max(clock_ms_, scheduled_.front().at_ms);
  }
}

int MemoryConsole::mouse_reset() {
  if (!mouse_present_) return 0;
  mouse_visibility_ = -1;
  return 3;
}

void MemoryConsole::mouse_show() {
  // The count stops at 0, which means shown, while hides add up: after a reset (-1) and one more
  // hide (-2), two shows are needed.
  if (mouse_present_ && mouse_visibility_ < 0) ++mouse_visibility_;
}

void MemoryConsole::mouse_hide() {
  if (mouse_present_) --mouse_visibility_;
}

MouseRaw MemoryConsole::mouse_read() {
  if (!mouse_present_) return MouseRaw{};
  if (!mouse_script_.empty()) {
    mouse_ = mouse_script_.front();
    mouse_script_.pop_front();
    mouse_.y = std::min(mouse_.y, vertical_max_);
    idle_polls_ = 0;
  }
  return mouse_;
}

void MemoryConsole::mouse_set_position(int x, int y) {
  if (!mouse_present_) return;
  mouse_.x = x;
  mouse_.y = y;
}

void MemoryConsole::mouse_set_vertical_range(int /*min_y*/, int max_y) { vertical_max_ = max_y; }

void MemoryConsole::pause_ms(int ms) {
  clock_ms_ += static_cast<uint64_t>(std::max(ms, 0));
}

int MemoryConsole::mouse_wheel() {
  take_arrived();
  const int notches = wheel_;
  wheel_ = 0;
  return notches;
}

void MemoryConsole::type_stand_in(const std::string& stand_in) {
  if (stand_in.empty()) keys_.push(KeyPress{});
  for (const char c : stand_in) keys_.push(KeyPress{0, static_cast<uint8_t>(c), 0});
  keys_.note_stand_in(stand_in);
}

bool MemoryConsole::printer_write(const std::string& bytes) {
  if (!job_open_) {
    jobs_.emplace_back();
    // Keeps names and jobs at the same index; the name itself is filled in when the job ends.
    job_names_.resize(jobs_.size());
    job_open_ = true;
  }
  jobs_.back() += bytes;
  return true;
}

void MemoryConsole::printer_cancel_job() {
  const bool command = job_file_.empty() && (job_sent_to_ == PrintedTo::kLp || job_sent_to_ == PrintedTo::kCommand);
  if (job_open_ && command) cancel_next_ = true;
}

PrintOutcome MemoryConsole::printer_end_job() {
  if (!job_open_) return {};
  job_open_ = false;
  job_names_.back() = std::move(next_name_);
  next_name_ = {};
  PrintOutcome outcome;
  // A cancel wins over a scripted failure, which then stays set for the following job.
  if (cancel_next_) {
    cancel_next_ = false;
    outcome.failed = true;
    outcome.cancelled = true;
  } else if (!job_failure_.empty()) {
    outcome.failed = true;
    outcome.reason = std::move(job_failure_);
    job_failure_.clear();
  } else {
    outcome.file = job_file_;
    outcome.printed_to = job_file_.empty() ? job_sent_to_ : PrintedTo::kFile;
  }
  return outcome;
}

uint8_t MemoryConsole::disk_read_sector(int /*drive*/, int /*track*/, int /*head*/, int /*sector*/) {
  ++disk_reads_;
  return disk_status_;
}

}  // namespace fiscora::platform

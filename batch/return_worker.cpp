#include "batch/return_worker.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "batch/quoted_name.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"

namespace fiscora::batch {

namespace {

using store::SectionDefinition;
static_assert(std::is_trivially_copyable_v<store::FieldStore> && std::is_trivially_destructible_v<store::FieldStore>);
// Every part of a section's definition but its screen text is copied
// below: a part added to it must be added there too.
static_assert(sizeof(SectionDefinition) ==
              sizeof(SectionDefinition::screen_text) + sizeof(SectionDefinition::row) + sizeof(SectionDefinition::col) +
                  sizeof(SectionDefinition::type) + sizeof(SectionDefinition::length) +
                  sizeof(SectionDefinition::offset) + sizeof(SectionDefinition::field_count) +
                  sizeof(SectionDefinition::field_range));

// A store with the page definitions of `defined` and no values, for one
// computing thread. The screen texts, half of the store, are left out:
// reading and computing returns never look at them, and memory that
// calloc hands out zero-filled is not touched until it is written, so
// that each thread's store takes half the room.
store::FieldStore* values_store(const store::FieldStore& defined) {
  // calloc's zero-filled room is a FieldStore with everything empty.
  auto* copy = static_cast<store::FieldStore*>(std::calloc(1, sizeof(store::FieldStore)));
  if (copy == nullptr) throw std::bad_alloc();
  for (size_t section = 0; section < defined.definitions.size(); ++section) {
    const SectionDefinition& from = defined.definitions[section];
    SectionDefinition& to = copy->definitions[section];
    to.row = from.row;
    to.col = from.col;
    to.type = from.type;
    to.length = from.length;
    to.offset = from.offset;
    to.field_count = from.field_count;
    to.field_range = from.field_range;
  }
  return copy;
}

}  // namespace

void ReturnWorker::FreeStore::operator()(store::FieldStore* store) const { std::free(store); }

ReturnWorker::ReturnWorker(const store::FieldStore& defined)
    : store_(values_store(defined)), slots_(std::make_unique<FieldSlots>(defined)) {}

const char* ReturnWorker::compute(const ReturnBatch& batch, const ReturnItem& item, bool again) {
  if (item.problem != nullptr) return item.problem;
  if (item.in_stream) return compute_text(batch.text(item));
  std::string_view text;
  if (const char* reason = reader_.read(batch.name(item), text, again)) return reason;
  return compute_text(text);
}

const char* ReturnWorker::compute_text(std::string_view text) {
  written_.clear(*store_);  // the store as empty as clear_values leaves it
  const tax::EnteredCopies* entered = &written_.entered_copies();
  if (!read_written_return(*store_, *slots_, text, written_)) {
    written_.clear(*store_);
    const bool accepted = store::read_return_data(*store_, text, nullptr).accepted;
    written_.note(text);
    if (!accepted) return kNotAReturn;
    entered = &tax::kAllCopies;  // the general reading does not tell
  }
  *results_ = tax::ComputationResults{};
  tax::compute_all(*store_, *results_, *entered);
  return nullptr;
}

std::string shown_name(const ReturnBatch& batch, const ReturnItem& item) {
  if (item.in_stream) return batch.name(item);
  return quoted_name(batch.whole_name(item));
}

std::string problem_message(const ReturnBatch& batch, const ReturnItem& item, const char* problem) {
  std::string text = "fiscora-forms: " + shown_name(batch, item) + ": ";
  if (problem != kNotAReturn) text += "cannot be read: ";
  text += problem;
  text += '\n';
  return text;
}

}  // namespace fiscora::batch

// What the help window says about the field under the cursor: its caption
// and the form line its value goes to. A table by section, page and field
// for the pages the section definition files deliver; a field the table
// does not know is named by the page text to its left.
#pragma once

#include <string>
#include <string_view>

#include "entry/page_copy.h"

namespace fiscora::entry {

struct FieldHelp {
  std::string caption;
  std::string goes_to;
  std::string_view kind;  // what the field takes, by its type
};

// The help of field `f` of the page; empty texts when the page does not
// define it.
FieldHelp field_help(const PageLayout& page, int f);

// True when the table has an entry for the field (for the checks of the
// delivered pages against the table).
bool field_help_known(int section, int page, int f);

}  // namespace fiscora::entry

// A file name as fiscora-forms' messages show it: in double quotes, with
// every byte that a terminal would act on written as an escape, so that a
// name can neither move the cursor nor hide the message around it.
#pragma once

#include <string>
#include <string_view>

namespace fiscora::batch {

// `name` in double quotes. A quote or backslash is preceded by a
// backslash; the C escapes stand for bell, backspace, tab, line feed,
// vertical tab, form feed and carriage return, and \xHH for the other
// control bytes, DEL, the C1 controls (U+0080 to U+009F) and bytes that
// are not UTF-8. Other UTF-8 characters stand as they are.
std::string quoted_name(std::string_view name);

}  // namespace fiscora::batch

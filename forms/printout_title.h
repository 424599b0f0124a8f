// What a printed form is called where a print job is named, as in a PDF's
// document information: the form's own name and the taxpayer's name as the
// filled-in form shows it.
#pragma once

#include <string>

#include "forms/template_buffer.h"

namespace fiscora::forms {

// "Form 1040", "Schedule A", "Schedule B", "Schedule D"; "" for any other index.
const char* form_title(int form_index);

// The taxpayer's name on filled-in form `form_index`, in code page 437: on
// Form 1040 the first name, initial and last name of the label, on the
// schedules the name line without the social security number. Runs of
// blanks become one blank; "" when the form shows no name.
std::string name_on_form(int form_index, const TemplateBuffer& lines);

}  // namespace fiscora::forms

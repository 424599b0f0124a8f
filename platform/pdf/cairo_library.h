// cairo and fontconfig as the PDF writer uses them, loaded when the first
// PDF is made rather than with the program: the screen program and the
// text printouts never map the drawing library, its font stack or the
// X libraries it brings along. Only text_pdf.cpp uses this.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace fiscora::platform {

// Every function the writer calls, as the header declares it.
#define FISCORA_CAIRO_FUNCTIONS(X)                                                                         \
  X(cairo_create) X(cairo_destroy) X(cairo_status) X(cairo_status_to_string) X(cairo_set_font_face)       \
  X(cairo_set_font_options) X(cairo_set_font_size) X(cairo_set_source_rgb) X(cairo_get_scaled_font)      \
  X(cairo_text_extents) X(cairo_show_text_glyphs) X(cairo_show_page) X(cairo_font_face_destroy)          \
  X(cairo_font_face_status) X(cairo_font_options_create) X(cairo_font_options_destroy)                   \
  X(cairo_font_options_set_hint_metrics) X(cairo_font_options_set_hint_style)                            \
  X(cairo_scaled_font_text_to_glyphs) X(cairo_glyph_free) X(cairo_text_cluster_free)                     \
  X(cairo_surface_status) X(cairo_surface_finish) X(cairo_surface_destroy)                               \
  X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_metadata)                               \
  X(cairo_ft_font_face_create_for_pattern)
#define FISCORA_FONTCONFIG_FUNCTIONS(X) \
  X(FcNameParse) X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternDestroy) X(FcPatternGetInteger)

struct CairoLibrary {
#define FISCORA_DECLARE(name) decltype(&::name) name = nullptr;
  FISCORA_CAIRO_FUNCTIONS(FISCORA_DECLARE)
  FISCORA_FONTCONFIG_FUNCTIONS(FISCORA_DECLARE)
#undef FISCORA_DECLARE
};

// The libraries, loaded on the first call and kept for the run; nullptr
// with `error` set when they or one of their functions cannot be found
// (the first call's reason, given again on every later call).
const CairoLibrary* cairo_library(std::string& error);

}  // namespace fiscora::platform

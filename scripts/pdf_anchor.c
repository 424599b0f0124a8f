/* The anchor of scripts/measure_batch_printout.sh: the least a program
 * can do with cairo to set a text printout as PDF pages. It reads UTF-8
 * text on standard input and writes the PDF to the file named by its
 * argument: US Letter pages of 66 lines and 80 columns inside half-inch
 * margins, a page for every form feed, each line drawn by one call, in
 * DejaVu Sans Mono sized so that a character fills its cell.
 *   cc -O2 pdf_anchor.c $(pkg-config --cflags --libs cairo) -o pdf_anchor */
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: pdf_anchor OUT.pdf < printout\n");
    return 2;
  }
  size_t size = 0, room = 1 << 20;
  char* text = malloc(room);
  size_t n;
  while (text && (n = fread(text + size, 1, room - size, stdin)) > 0) {
    size += n;
    if (size == room) text = realloc(text, room *= 2);
  }
  if (!text) return 1;
  const double width = 612, height = 792, margin = 36;
  const double cell = (width - 2 * margin) / 80, pitch = (height - 2 * margin) / 66;
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[1], width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "M", &extents);
  cairo_set_font_size(cr, cell / extents.x_advance);
  int row = 0;
  char line[1024];
  for (size_t pos = 0; pos < size;) {
    size_t end = pos;
    while (end < size && text[end] != '\n' && text[end] != '\f') ++end;
    size_t length = end - pos < sizeof line - 1 ? end - pos : sizeof line - 1;
    memcpy(line, text + pos, length);
    line[length] = '\0';
    if (length > 0 && row < 66) {
      cairo_move_to(cr, margin, margin + (row + 0.8) * pitch);
      cairo_show_text(cr, line);
    }
    if (end < size && text[end] == '\f') {
      cairo_show_page(cr);
      row = 0;
    } else {
      ++row;
    }
    pos = end + 1;
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const int failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  free(text);
  return failed;
}

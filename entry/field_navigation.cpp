#include "entry/field_navigation.h"

#include "entry/field_help.h"
#include "entry/help_screen.h"
#include "entry/page_copy.h"
#include "screen/drawing.h"
#include "screen/input.h"

namespace fiscora::entry {

namespace {

// Up looks at no more than this many fields of the row above.
constexpr int kUpFieldsLooked = 6;
constexpr int kTabBarRow = 1;

struct Navigator {
  screen::Toolkit& tk;
  TabBarState& tabs;
  PageLayout page;
  int group;
  int first;
  int last;
  int n;

  int row(int f) const { return page.row(f); }
  int col(int f) const { return page.col(f); }

  void place_cursor() {
    auto& scr = tk.screen();
    scr.go_to(kPageTop + row(n), kPageLeft + col(n));
    scr.set_cursor_visible(true);
  }

  void up() {
    if (n <= first) return;
    int t = n;
    while (t >= first && row(t) == row(n)) --t;
    if (t == first - 1) t = first;
    int u = t;
    while (u >= first && row(u) == row(t)) --u;
    int k = 1;
    while (k < kUpFieldsLooked && row(u + 1 + k) == row(u + 1) && col(u + 1 + k) <= col(n)) ++k;
    n = u + k;
  }

  void down() {
    if (n >= last - 1) return;
    int t = n;
    while (t < last && row(t) == row(n)) ++t;
    if (t == last) t = n;
    int k = 1;
    while (t + k < last && row(t + k) == row(t) && col(t + k) <= col(n)) ++k;
    n = t + k - 1;
  }

  // A left click at a screen cell: a tab result, a field, or -1.
  int click(int col_clicked, int row_clicked) const {
    if (row_clicked == kTabBarRow) {
      const int j = tab_at_column(group, col_clicked);
      if (j >= 0) return kNavigationTab + j;
    }
    for (int f = 0; f <= last; ++f) {
      const int c = col_clicked - 5;
      if (row_clicked - 7 == row(f) && col(f) <= c && c <= col(f) + page.length(f) - 1) return f;
    }
    return -1;
  }

  // The mouse: a press or release without movement is a click.
  int mouse() {
    const platform::MouseRaw before = tk.mouse.last;
    screen::MouseEvent event;
    if (!screen::mouse_poll(tk, event)) return -1;
    if (event.col != before.x / 8 + 1 || event.row != before.y / 8 + 1) return -1;
    if (event.buttons == 1) return click(event.col, event.row);
    if (event.buttons == 2) return kNavigationNext;
    return -1;
  }

  void back_to_page() {
    screen::set_standard_window(tk);
    tk.screen().set_text_color(1);
    tk.screen().set_background(7);
  }

  // Menu mode: the tabs chosen by their hot letters. -1 when the menu key
  // left it again.
  int menu_mode() {
    tk.screen().set_cursor_visible(false);
    int h = 0;
    tab_bar(tk, tabs, group, kTabBarMenu, 0);
    // The menu key is reported once per press, so there is no release to
    // wait for; keys typed after it are the menu's.
    const int last_tab_index = last_tab(group);
    for (;;) {
      int key = screen::read_key_code(tk);
      if (key == screen::kKeyNone) continue;
      if (is_help_key(key, true)) {
        show_help(tk, HelpFor::kMenuMode);
        continue;
      }
      if (key == screen::kMenuKey) {
        tab_bar(tk, tabs, group, kTabBarNormal, 0);
        back_to_page();
        return -1;
      }
      const Tab& current = kTabTable[group].tabs[h];
      if (key == screen::kKeyEnter) key = static_cast<unsigned char>(current.label[current.hot]);
      if (key == screen::kKeyRight && current.page != kMainTabPage && h < last_tab_index) {
        tab_bar(tk, tabs, group, kTabBarMenu, static_cast<int16_t>(++h));
      } else if (key == screen::kKeyLeft && h >= 1) {
        tab_bar(tk, tabs, group, kTabBarMenu, static_cast<int16_t>(--h));
      }
      if (key < 1 || key > 255) continue;
      for (int j = 0; j <= last_tab_index; ++j) {
        const Tab& tab = kTabTable[group].tabs[j];
        if (to_lower(key) == to_lower(static_cast<unsigned char>(tab.label[tab.hot]))) {
          tab_bar(tk, tabs, group, kTabBarNormal, 0);
          back_to_page();
          screen::pointer_hide(tk);
          return kNavigationTab + j;
        }
      }
    }
  }

  static int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

  int run() {
    place_cursor();
    screen::pointer_show(tk);
    for (;;) {
      int key = screen::read_key_code(tk);
      if (key == screen::kKeyNone) {
        const int result = mouse();
        if (result >= 0) return result;
        continue;
      }
      if (key == screen::kKeyEnter) key = screen::kKeyRight;
      switch (key) {
        case screen::kKeyEscape: return kNavigationNext;
        case screen::kKeyF1: return kNavigationPrint;
        case screen::kKeyF2: {
          // The page's own keys, and what the field under the cursor is.
          const FieldHelp field = field_help(page, n);
          show_help(tk, HelpFor::kSectionPage, &field);
          continue;
        }
        case screen::kKeyLeft:
        case screen::kKeyRight:
        case screen::kKeyUp:
        case screen::kKeyDown: {
          const int before = n;
          if (key == screen::kKeyLeft && n > first) --n;
          if (key == screen::kKeyRight && n < last) ++n;
          if (key == screen::kKeyUp) up();
          if (key == screen::kKeyDown) down();
          if (n != before) place_cursor();
          continue;
        }
        case screen::kMenuKey: {
          const int result = menu_mode();
          if (result >= 0) return result;
          place_cursor();
          continue;
        }
        default: break;
      }
      // Other function, cursor and keypad keys have nothing to say here,
      // and a page without fields (its definition file was missing) takes
      // no typing.
      if (key > 255 || last < first) continue;
      tk.console.push_back_char(key & 0xFF);
      return n;
    }
  }
};

}  // namespace

int16_t field_navigation(screen::Toolkit& tk, TabBarState& tabs, const store::FieldStore& store, int16_t section,
                         int16_t page, int16_t current_field) {
  if (section < 0 || section >= store::kSections || page < 0 || page >= store::kPagesPerSection[section])
    return kNavigationNext;
  const PageLayout layout{&store, section, page};
  Navigator nav{tk, tabs, layout, section, layout.first(), layout.last(), 0};
  nav.n = current_field == -1 ? nav.first : current_field;
  const int result = nav.run();
  tk.screen().set_cursor_visible(false);
  screen::pointer_hide(tk);
  return static_cast<int16_t>(result);
}

}  // namespace fiscora::entry

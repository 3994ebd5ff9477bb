/*
 * Builds, on first use, one list naming every sprite-sheet rectangle the screens draw. The list
 * holds the fixed table of named rectangles first, then the 18 block pictures, then the glyphs of
 * both sets. Each entry records a name, the rectangle, the artwork it is cut from, and the part a
 * screen ever shows. Names of generated entries are made at run time and stored where their
 * addresses never move, so entries can hold plain const char* pointers. catalogue() builds the
 * list once and returns a view of the same static vector on every later call.
 */
#include "game/catalogue/sprite_catalogue.h"

#include <deque>
#include <string>
#include <vector>

namespace sheet {
namespace {

// One row of the fixed table. Rows cut from a shared artwork give the same artwork string:
// "button" for the caption frames, "dialog panel" for the online frames, and "strip" for the
// strips, bottom panel and ornaments.
struct Named {
  const char* name;
  SpriteRect rect;
  const char* artwork;
};

// Rectangles cut from one artwork name that artwork; the others are artworks of their own.
constexpr Named kNamed[] = {
    {"plain tile", kPlainTile, "plain tile"},
    {"scrolling pattern", kPatternArea, "scrolling pattern"},
    {"menu panel", kMenuPanel, "menu panel"},
    {"title logo", kTitleLogo, "title logo"},
    {"main-page picture", kMainPagePicture, "main-page picture"},
    {"button", kButton, "button"},
    {"caption frame left", kCaptionFrameLeft, "button"},
    {"caption frame right", kCaptionFrameRight, "button"},
    {"button open", kButtonOpen, "button open"},
    {"label Play", kTitleLabels[0], "label Play"},
    {"label High Scores", kTitleLabels[1], "label High Scores"},
    {"label How To Play", kTitleLabels[2], "label How To Play"},
    {"label Options", kTitleLabels[3], "label Options"},
    {"label Credits", kTitleLabels[4], "label Credits"},
    {"label Quit", kTitleLabels[5], "label Quit"},
    {"arrow next mode", kArrowNext, "arrow next mode"},
    {"arrow previous mode", kArrowPrevious, "arrow previous mode"},
    {"caption mode 1", kModeCaptions[0], "caption mode 1"},
    {"caption mode 2", kModeCaptions[1], "caption mode 2"},
    {"caption mode 3", kModeCaptions[2], "caption mode 3"},
    {"help frame 1", kHelpFrames[0], "help frame 1"},
    {"help frame 2", kHelpFrames[1], "help frame 2"},
    {"help frame 3", kHelpFrames[2], "help frame 3"},
    {"help frame 4", kHelpFrames[3], "help frame 4"},
    {"dialog panel", kDialogPanel, "dialog panel"},
    {"online frame 1", kOnlineFrame[0], "dialog panel"},
    {"online frame 2", kOnlineFrame[1], "dialog panel"},
    {"online frame 3", kOnlineFrame[2], "dialog panel"},
    {"online frame 4", kOnlineFrame[3], "dialog panel"},
    {"online frame 5", kOnlineFrame[4], "dialog panel"},
    {"online frame 6", kOnlineFrame[5], "dialog panel"},
    {"online frame 7", kOnlineFrame[6], "dialog panel"},
    {"online frame 8", kOnlineFrame[7], "dialog panel"},
    {"options heading", kOptionsHeading, "options heading"},
    {"speaker icon", kSpeakerIcon, "speaker icon"},
    {"label Close", kLabelClose, "label Close"},
    {"label Resume", kLabelResume, "label Resume"},
    {"label Quit game", kLabelQuitGame, "label Quit game"},
    {"label Yes", kLabelYes, "label Yes"},
    {"label No", kLabelNo, "label No"},
    {"star", kStar, "star"},
    {"pointer", kPointer, "pointer"},
    {"strip top", kStripTop, "strip"},
    {"strip middle", kStripMiddle, "strip"},
    {"strip short", kStripShort, "strip"},
    {"strip bottom", kStripBottom, "strip"},
    {"slide strip top", kSlideStrips[0], "strip"},
    {"slide strip middle", kSlideStrips[1], "strip"},
    {"slide strip bottom", kSlideStrips[6], "strip"},
    {"bottom panel", kBottomPanel, "strip"},
    {"ornament left", kOrnamentLeft, "strip"},
    {"ornament right", kOrnamentRight, "strip"},
    {"mode panel 1", kModePanels[0], "mode panel 1"},
    {"mode panel 2", kModePanels[1], "mode panel 2"},
    {"mode panel 3", kModePanels[2], "mode panel 3"},
    {"mode title 1", kModeTitles[0], "mode title 1"},
    {"mode title 2", kModeTitles[1], "mode title 2"},
    {"mode title 3", kModeTitles[2], "mode title 3"},
    {"mode caption Play", kModeCaptionPlay, "mode caption Play"},
    {"mode-select picture", kModeSelectPicture, "mode-select picture"},
    {"back bar", kBackBar, "back bar"},
    {"panel highlight", kPanelHighlight, "panel highlight"},
    {"daily switch off", kDailySwitchOff, "daily switch off"},
    {"daily switch on", kDailySwitchOn, "daily switch on"},
    {"daily badge", kDailyBadge, "daily badge"},
    {"options tab", kOptionsTab, "options tab"},
    {"undo button", kUndoButton, "undo button"},
    {"level clear heading", kLevelClearHeading, "level clear heading"},
    {"level clear caption", kLevelClearCaption, "level clear caption"},
    {"game over picture", kGameOverPicture, "game over picture"},
    {"game over caption", kGameOverCaption, "game over caption"},
    {"name entry heading", kNameEntryHeading, "name entry heading"},
    {"high score heading", kHighScoreHeading, "high score heading"},
    {"online banner", kOnlineBanner, "online banner"},
    {"web-page button", kWebPageButton, "web-page button"},
};

// The names of blocks and glyphs are made once; a deque keeps their addresses stable.
std::vector<CatalogueEntry> buildCatalogue() {
  // This is static because entries keep raw pointers into these strings after the call returns. A
  // deque's push_back never moves elements already stored, whereas a vector could reallocate and
  // leave earlier c_str() pointers dangling.
  static std::deque<std::string> names;
  std::vector<CatalogueEntry> entries;
  // Gives a generated entry one string as both its name and its artwork, so each block and each
  // glyph counts as an artwork of its own.
  auto add = [&](std::string name, const SpriteRect& rect, SpriteRect seen) {
    names.push_back(std::move(name));
    const char* text = names.back().c_str();
    entries.push_back({text, rect, text, seen});
  };
  // The fixed table is copied in order. Every row's seen part is its whole rectangle, except a row
  // whose rectangle equals kBackBar by value, which gets kBackBarSeen.
  for (const Named& n : kNamed) {
    const bool backBar = n.rect == kBackBar;
    entries.push_back({n.name, n.rect, n.artwork, backBar ? kBackBarSeen : n.rect});
  }
  // Blocks go mode by mode, colours 1..6 within each, which matches blockRect's index (mode - 1) *
  // 6 + (colour - 1). For example, mode 2 colour 3 is kBlocks[8], named "block of mode 2 colour
  // 3".
  for (int mode = 1; mode <= 3; ++mode)
    for (int colour = 1; colour <= 6; ++colour) {
      const SpriteRect& r = blockRect(mode, colour);
      add("block of mode " + std::to_string(mode) + " colour " + std::to_string(colour), r, r);
    }
  for (int set = 1; set <= 2; ++set)
    for (const Glyph& g : glyphSet(set)) {
      // Glyph stores its corners as x1, x2, y1, y2, so the fields are rearranged into SpriteRect's
      // x1, y1, x2, y2 order.
      const SpriteRect r{g.x1, g.y1, g.x2, g.y2};
      // The space is spelt out as "space"; every other character is quoted, for example "glyph 'A'
      // of set 2".
      const std::string shown = g.ch == ' ' ? "space" : std::string("'") + g.ch + "'";
      add("glyph " + shown + " of set " + std::to_string(set), r, r);
    }
  return entries;
}

}  // namespace

// A function-local static is initialised once, and C++ makes that first initialisation
// thread-safe. The returned span views the same vector for the rest of the program.
std::span<const CatalogueEntry> catalogue() {
  static const std::vector<CatalogueEntry> entries = buildCatalogue();
  return entries;
}

}  // namespace sheet
